// The native library's entry points as the phone's host activity sees them (libzarva_jni.so).
package zarvadungeon.host;

public final class GameActivity {
    private GameActivity() {}

    // Driving the game, on the rendering thread.
    /** The start entry: the drawing surface in pixels, the resource folder and the writable folder. */
    public static native boolean nativeStart(int width, int height, String resources, String dataDir);
    /** One frame of the game; false before the start and once the game has ended. */
    public static native boolean nativeFrame();
    /** The scene's main layer ("TitleSceneLayer", ...), or "" when there is none. */
    public static native String nativeSceneName();

    // Input, from any thread: it runs at the start of the next frame.
    /** action 0 down, 1 move, 2 up, 3 cancel; x and y in window pixels from the top left. */
    public static native void nativeTouch(int action, float x, float y);
    public static native void nativeBackKey();
    public static native void nativePause();
    public static native void nativeResume();

    /** Where the game's commands go (null: none); any thread. */
    public static native void nativeSetMessageHandler(MessageHandler handler);

    // The host's answers, from any thread.
    public static native void exitGame();
    public static native void takeReword();
    public static native void setMovieError(int error);
    /** The answer to "checkApp", given inside MessageHandler.onMessageBox for it. */
    public static native void checkAppInstall(int installed);
}
