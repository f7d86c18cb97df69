package com.zelkin.Florimo;

/** A host class that lacks most of the table: no getSid, getSdPath, canUseSdCard, sendUmengEvent or toExit. */
public final class JniTestHelper {
    private JniTestHelper() {}

    public static int getCid(String ignored) {
        return HostRecord.answer("getCid", ignored, 1001);
    }

    public static int showTost(String text) {
        return HostRecord.answer("showTost", text, 0);
    }

    public static native void setPackageName(String name);

    public static native void toControl(int key);
}
