package com.zelkin.Florimo;

/**
 * Loads libflorimo.so and runs the game headless on a thread of its own, with the arguments of the
 * desktop program's command line: java -Djava.library.path=DIR -cp florimo-host.jar
 * com.zelkin.Florimo.Launcher --headless --script road.txt --record out/
 */
public final class Launcher {
    static {
        System.loadLibrary("florimo");
    }

    private Launcher() {}

    /** Runs the program on the calling thread until it ends; its exit code. One game at a time. */
    public static native int runGame(String[] args);

    /** A started game: its thread, and its exit code once the thread has ended. */
    public static final class Game {
        public final Thread thread;
        private volatile int exitCode = -1;

        Game(String[] args) {
            thread = new Thread(() -> exitCode = runGame(args), "florimo-game");
        }

        public int exitCode() {
            return exitCode;
        }
    }

    public static Game start(String[] args) {
        Game game = new Game(args.clone());
        game.thread.start();
        return game;
    }

    public static void main(String[] args) throws InterruptedException {
        Game game = start(args);
        game.thread.join();
        System.exit(game.exitCode());
    }
}
