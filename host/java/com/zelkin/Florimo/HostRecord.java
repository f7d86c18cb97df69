package com.zelkin.Florimo;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the test host class was asked, and how it answers: the shared body of every host class. */
public final class HostRecord {
    /** One host method call, as it arrived. */
    public static final class Call {
        public final String method;
        public final String argument;
        public final String thread;

        Call(String method, String argument, String thread) {
            this.method = method;
            this.argument = argument;
            this.thread = thread;
        }

        @Override
        public String toString() {
            return method + "(" + argument + ") on " + thread;
        }
    }

    /** How the host answers: "normal", or "throwing" (every method throws after recording its call). */
    private static volatile String mode = "normal";
    /** The answer of getSdPath; null answers null. */
    private static volatile String sdPath = "/tmp/florimo/";

    private static final List<Call> calls = new ArrayList<>();
    // The very objects that crossed the bridge (arguments, answers, exceptions), weakly: once the
    // native side has let go of its references, a full collection clears them all.
    private static final List<WeakReference<Object>> crossed = new ArrayList<>();

    private static String hookMethod, hookArgument;
    private static Runnable hook;

    private HostRecord() {}

    /**
     * Runs `action` on the calling thread the first time `method` is called with `argument` (any
     * argument when null), before it answers.
     */
    public static synchronized void onFirstCall(String method, String argument, Runnable action) {
        hookMethod = method;
        hookArgument = argument;
        hook = action;
    }

    public static void setMode(String newMode) {
        mode = newMode;
    }

    public static void setSdPath(String path) {
        sdPath = path;
    }

    public static synchronized List<Call> calls() {
        return new ArrayList<>(calls);
    }

    /** The arguments the method received, in order. */
    public static synchronized List<String> argumentsOf(String method) {
        List<String> out = new ArrayList<>();
        for (Call c : calls) {
            if (c.method.equals(method)) out.add(c.argument);
        }
        return out;
    }

    public static synchronized void clear() {
        calls.clear();
        crossed.clear();
    }

    /** How many objects that crossed the bridge something still holds after full collections. */
    public static synchronized int stillReachable() {
        int alive = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            System.gc();
            alive = 0;
            for (WeakReference<Object> ref : crossed) {
                if (ref.get() != null) ++alive;
            }
            if (alive == 0) break;
        }
        return alive;
    }

    private static synchronized <T> T cross(T object) {
        if (object != null) crossed.add(new WeakReference<>(object));
        return object;
    }

    /** Records the call, then answers `result` (or throws in throwing mode). */
    public static int answer(String method, String argument, int result) {
        record(method, cross(argument));
        return result;
    }

    public static String answerSdPath() {
        record("getSdPath", "");
        String path = sdPath;
        return path == null ? null : cross(new String(path));
    }

    public static void answerVoid(String method) {
        record(method, "");
    }

    private static void record(String method, String argument) {
        // A copy of the text: the record must not keep the argument object itself alive.
        String text = argument == null ? null : new String(argument);
        Runnable action = null;
        synchronized (HostRecord.class) {
            calls.add(new Call(method, text, Thread.currentThread().getName()));
            if (method.equals(hookMethod) && (hookArgument == null || hookArgument.equals(text))) {
                action = hook;
                hook = null;
                hookMethod = null;
                hookArgument = null;
            }
        }
        if (action != null) action.run();
        if ("throwing".equals(mode)) {
            throw cross(new IllegalStateException(method + " fails on purpose"));
        }
    }
}
