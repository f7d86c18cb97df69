package com.zelkin.Florimo;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Plays a scripted road in libflorimo.so on the launcher's thread while a second thread sends
 * remote keys through toControl, then checks what the host class received and what the game
 * recorded. --expect names the host: full, sparse (lacks most methods), throwing (every method
 * throws), long-sd-path (getSdPath over 99 bytes), null-sd-path. Exit code 1 lists every failure.
 */
public final class RoadCheck {
    private static final int KEY_DOWN = 20, KEY_LEFT = 21, KEY_RIGHT = 22, KEY_OK = 23;
    // From the fruits, where the home screen's hand starts: to the vegetables, back, down to the
    // flowers, OK. Only keys that all arrive, in order, open the flowers' menu (category 12); the
    // fruits' (11) or none at all tell which were lost.
    private static final int[] HOME_KEYS = {KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_OK};
    private static final String EXIT_HINT = "再按一次退出!";
    private static final long KEYS_TIMEOUT_MS = 60_000, GAME_TIMEOUT_MS = 240_000;
    // A storage folder under a Chinese name and a character outside the Basic Multilingual Plane.
    private static final String STORAGE_NAME = "下载🌱";
    private static final String PACKAGE_NAME = "com.zelkin.Florimo 花🌱";

    private final List<String> failures = new ArrayList<>();
    private String expect = "full";
    private String resources = "", script = "", server = "";
    private Path work;

    public static void main(String[] args) throws Exception {
        RoadCheck check = new RoadCheck();
        check.parse(args);
        System.exit(check.run());
    }

    private void parse(String[] args) {
        for (int i = 0; i + 1 < args.length; i += 2) {
            switch (args[i]) {
                case "--expect": expect = args[i + 1]; break;
                case "--resources": resources = args[i + 1]; break;
                case "--work": work = Paths.get(args[i + 1]); break;
                case "--script": script = args[i + 1]; break;
                case "--server": server = args[i + 1]; break;
                default: throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        if (work == null) throw new IllegalArgumentException("--work DIR is required");
        if (server.isEmpty()) throw new IllegalArgumentException("--server URL is required");
    }

    private int run() throws Exception {
        deleteTree(work);
        Path record = work.resolve("record");
        Path storage = work.resolve("storage");
        Path sdPath = work.resolve(STORAGE_NAME);
        Files.createDirectories(record);
        Files.createDirectories(sdPath);
        switch (expect) {
            case "throwing": HostRecord.setMode("throwing"); break;
            case "long-sd-path": HostRecord.setSdPath("/tmp/" + "a-folder-name-that-goes-on-".repeat(5) + "/"); break;
            case "null-sd-path": HostRecord.setSdPath(null); break;
            default: HostRecord.setSdPath(sdPath + "/");
        }

        String[] program = {"--headless", "--size", "640x360", "--resources", resources, "--storage",
                            storage.toString(), "--script", script, "--record", record.toString(), "--server", server};
        Launcher.Game game = Launcher.start(program);

        // The first exit hint comes on the home screen after the play screen: while the game waits
        // in showTost, another thread sends keys, so they arrive off the main thread at a moment the
        // road fixes.
        Thread keys = new Thread(() -> {
            JniTestHelper.setPackageName(PACKAGE_NAME);
            for (int key : HOME_KEYS) JniTestHelper.toControl(key);
        }, "remote-keys");
        HostRecord.onFirstCall("showTost", EXIT_HINT, () -> {
            keys.start();
            try {
                keys.join(KEYS_TIMEOUT_MS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        game.thread.join(GAME_TIMEOUT_MS);
        if (game.thread.isAlive()) {
            failures.add("the game did not end within " + GAME_TIMEOUT_MS + " ms");
        } else {
            checkThat(game.exitCode() == 0, "the game ended with code " + game.exitCode());
            checkRoad(record, sdPath);
        }
        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println(failures.isEmpty() ? "road with the " + expect + " host: passed" : failures.size() + " failure(s)");
        return failures.isEmpty() ? 0 : 1;
    }

    private void checkRoad(Path record, Path sdPath) throws IOException {
        String log = read(record.resolve("log.txt"));
        String scenes = read(record.resolve("scenes.jsonl"));
        // Java text reaches the game unchanged, whatever the host.
        checkContains(log, "==>JNILAYER_H packageName:" + PACKAGE_NAME, "log.txt");
        // The keys of the other thread: logged as they arrive, then handed to the game's main thread.
        for (int key : HOME_KEYS) {
            checkContains(log, "==>JNILAYER_H btValue:" + key, "log.txt");
            checkContains(log, "remote key " + key + " handed over to the main thread", "log.txt");
        }
        int home = scenes.indexOf("HomeLayer"), menu = scenes.indexOf("MenuLayer"), play = scenes.indexOf("MainPlayLayerVegetables1");
        checkThat(home >= 0 && menu > home && play > menu, "scenes: home, then the plant menu, then the play screen: " + scenes);
        int homeAgain = scenes.indexOf("HomeLayer", play), menuByKeys = scenes.indexOf("MenuLayer", homeAgain);
        checkThat(homeAgain > play && menuByKeys > homeAgain && scenes.indexOf("HomeLayer", menuByKeys) > menuByKeys,
                  "scenes: home again after the play screen, the menu the keys open, home: " + scenes);
        // What the keys did: the hand walked to the flowers and OK opened their menu.
        int lastKey = log.lastIndexOf("remote key " + KEY_OK + " handed over");
        checkThat(lastKey >= 0 && log.indexOf("MenuLayer: category 12 shown", lastKey) > lastKey,
                  "the keys opened the flowers' menu: " + tail(log, lastKey));
        for (HostRecord.Call c : HostRecord.calls()) {
            checkThat(c.thread.equals("florimo-game"), "host called on another thread than the game's: " + c);
        }

        switch (expect) {
            case "full":
                checkCalls("getCid", List.of("tosetCid"));
                checkCalls("getSid", List.of("tosetSid"));
                checkThat(!HostRecord.argumentsOf("getSdPath").isEmpty(), "getSdPath was asked");
                for (String a : HostRecord.argumentsOf("canUseSdCard")) checkThat(a.equals("测试是否能够下载"), "canUseSdCard with its text: " + a);
                checkCalls("sendUmengEvent", List.of("Back_Home"));
                checkThat(HostRecord.argumentsOf("showTost").contains(EXIT_HINT), "the exit hint toast: " + HostRecord.argumentsOf("showTost"));
                checkCalls("toExit", List.of(""));
                checkContains(log, "sdPath = " + sdPath + "/", "log.txt");
                checkContains(read(record.resolve("host.jsonl")), "\"再按一次退出!\"", "host.jsonl");
                break;
            case "sparse":
                checkCalls("getCid", List.of("tosetCid"));
                checkThat(HostRecord.argumentsOf("showTost").contains("再按一次退出!"), "the exit hint toast");
                checkContains(log, "jni:此函数不存在", "log.txt");
                checkContains(log, "HomeLayer: the host has no toExit", "log.txt");
                checkContains(log, "jni: no static getSdPath()Ljava/lang/String;", "log.txt");
                break;
            case "throwing":
                checkThat(HostRecord.argumentsOf("showTost").contains("再按一次退出!"), "the exit hint toast was called");
                checkThat(!HostRecord.argumentsOf("toExit").isEmpty(), "toExit was called");
                checkContains(log, "jni: getCid threw: java.lang.IllegalStateException: getCid fails on purpose", "log.txt");
                checkContains(log, "jni: toExit threw", "log.txt");
                checkContains(log, "DataCenter: getSdPath gave no folder", "log.txt");
                break;
            case "long-sd-path":
                checkContains(log, "DataCenter: storage folder longer than 99 bytes refused", "log.txt");
                checkThat(!log.contains("sdPath = /tmp/a-folder"), "the long folder was not taken");
                break;
            case "null-sd-path":
                checkContains(log, "DataCenter: getSdPath gave no folder", "log.txt");
                break;
            default:
                failures.add("unknown --expect " + expect);
        }
    }

    private void checkCalls(String method, List<String> expected) {
        List<String> got = HostRecord.argumentsOf(method);
        checkThat(got.equals(expected), method + " received " + got + ", expected " + expected);
    }

    private void checkContains(String text, String fragment, String where) {
        checkThat(text.contains(fragment), where + " lacks \"" + fragment + "\"");
    }

    private void checkThat(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static String tail(String log, int from) {
        return from < 0 ? "(no OK key in the log)" : log.substring(from, Math.min(log.length(), from + 400));
    }

    private static String read(Path file) throws IOException {
        return Files.exists(file) ? new String(Files.readAllBytes(file), StandardCharsets.UTF_8) : "";
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) return;
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) Files.delete(p);
        }
    }
}
