// The host's message handler: receives the game's commands and answers the review prompt.
package zarvadungeon.host;

public class MessageHandler {
    /** The outcome of "review": 0 or 1 reviewed, any other value declined; any thread. */
    public static native void jniSetReviewCnt(int count);

    /** A command of the game (title) with its argument (message); called on the rendering thread. */
    public void onMessageBox(String title, String message) {}
}
