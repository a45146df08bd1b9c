// A Java host for the native library, run by ctest: starts the game, drives it from the title through the
// story into the game scene, takes its commands as Java calls, answers from several threads while frames
// run, and makes the bad calls a careless host could make.
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import zarvadungeon.host.GameActivity;
import zarvadungeon.host.MessageHandler;

public final class TestHost {
    private static int passed = 0, failed = 0;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    /** Records every command with its thread; answers "checkApp" inside the call, as the design asks. */
    static final class Host extends MessageHandler {
        final List<String> titles = new ArrayList<>();
        final List<Thread> threads = new ArrayList<>();
        @Override
        public void onMessageBox(String title, String message) {
            titles.add(title);
            threads.add(Thread.currentThread());
            if (title.equals("checkApp")) GameActivity.checkAppInstall(0);
        }
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) GameActivity.nativeFrame();
    }

    /** A tap at design point (x, y) of the 320 x 568 game on a 640 x 1136 surface. */
    private static void tap(float x, float y) {
        GameActivity.nativeTouch(0, x * 2, 1136 - y * 2);
        frames(1);
        GameActivity.nativeTouch(2, x * 2, 1136 - y * 2);
        frames(1);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        final String resources = args[1];
        final Path scratch = Files.createTempDirectory("zarva-jni-");
        final String data = scratch.toString();

        // A careless host: calls before the start, and starts with bad arguments.
        GameActivity.takeReword();
        GameActivity.setMovieError(1);
        GameActivity.exitGame();
        MessageHandler.jniSetReviewCnt(1);
        GameActivity.nativeTouch(0, 10, 10);
        check(!GameActivity.nativeFrame(), "no frame runs before the start");
        check(GameActivity.nativeSceneName().isEmpty(), "no scene before the start");
        check(!GameActivity.nativeStart(640, 1136, null, data), "a null resource folder is refused");
        check(!GameActivity.nativeStart(640, 1136, resources, null), "a null data folder is refused");
        check(!GameActivity.nativeStart(0, 1136, resources, data), "an empty surface is refused");
        GameActivity.nativeTouch(7, 1, 1);

        Host host = new Host();
        GameActivity.nativeSetMessageHandler(host);
        check(GameActivity.nativeStart(640, 1136, resources, data), "the game starts");
        check(GameActivity.nativeStart(640, 1136, resources, data), "a second start is a re-created surface");
        frames(100);
        check(GameActivity.nativeSceneName().equals("TitleSceneLayer"), "the title after the splash, not "
                + GameActivity.nativeSceneName());
        // The back key on the title asks the host for its exit screen; the game stays.
        GameActivity.nativeBackKey();
        frames(2);
        check(host.titles.contains("ExitAd"), "the back key on the title sends ExitAd: " + host.titles);
        check(GameActivity.nativeSceneName().equals("TitleSceneLayer"), "the title stays after ExitAd");
        // The house ad's settings come through the engine's HTTP worker: how many frames they take depends
        // on the machine, so frames run at a real pace until the ad has asked about its apps.
        for (int i = 0; i < 1200 && !host.titles.contains("checkApp"); i++) {
            GameActivity.nativeFrame();
            Thread.sleep(1);
        }
        check(host.titles.contains("checkApp"), "the house ad asks whether its apps are installed: " + host.titles);

        // Answers from the host's own threads while the frames run.
        AtomicBoolean stop = new AtomicBoolean(false);
        List<Thread> answering = new ArrayList<>();
        answering.add(new Thread(() -> { while (!stop.get()) GameActivity.takeReword(); }));
        answering.add(new Thread(() -> { for (int i = 0; !stop.get(); i++) GameActivity.setMovieError(i & 1); }));
        answering.add(new Thread(() -> { for (int i = 0; !stop.get(); i++) GameActivity.checkAppInstall(i & 1); }));
        answering.add(new Thread(() -> { for (int i = 0; i < 50; i++) MessageHandler.jniSetReviewCnt(i % 3); }));
        for (Thread t : answering) t.start();

        // The app sent to the background and back between frames: it goes on where it was.
        GameActivity.nativePause();
        frames(3);
        GameActivity.nativeResume();
        frames(3);
        // The ad's picture shows a second after the title at the earliest, once it has arrived: close it
        // (a tap on its close button), then Start, until the story opens.
        for (int attempt = 0; attempt < 10 && !GameActivity.nativeSceneName().equals("StartSceneLayer"); attempt++) {
            for (int i = 0; i < 60; i++) {
                GameActivity.nativeFrame();
                Thread.sleep(1);
            }
            tap(270, 455);  // the house ad's close button
            frames(30);
            tap(160, 153);  // Start
            frames(200);
        }
        check(GameActivity.nativeSceneName().equals("StartSceneLayer"), "the story opening after Start, not "
                + GameActivity.nativeSceneName());
        for (int i = 0; i < 3; i++) {
            tap(160, 300);
            frames(130);
        }
        stop.set(true);
        for (Thread t : answering) t.join();
        frames(5);
        check(GameActivity.nativeSceneName().equals("GameSceneLayer"), "the game scene after the story, not "
                + GameActivity.nativeSceneName());

        boolean mainThreadOnly = true;
        for (Thread t : host.threads) mainThreadOnly &= t == Thread.currentThread();
        check(mainThreadOnly, "every command arrives on the thread running the frames");
        // The user confirms leaving on the host's exit screen: the host's UI thread ends the game.
        Thread exit = new Thread(GameActivity::exitGame);
        exit.start();
        exit.join();
        check(!GameActivity.nativeFrame(), "no frame runs once the host has exited the game");

        // After the exit: every call is answered safely and nothing starts again.
        GameActivity.takeReword();
        MessageHandler.jniSetReviewCnt(0);
        GameActivity.nativeBackKey();
        check(!GameActivity.nativeStart(640, 1136, resources, data), "no start after the exit");
        GameActivity.nativeSetMessageHandler(null);

        try (var files = Files.walk(scratch)) {
            files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
