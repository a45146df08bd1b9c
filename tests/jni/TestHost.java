// A Java host for the native library, run by ctest, one way of using it per run (the library starts one
// game a process): "flow" drives the title through the story into the game and its first warps with
// answers from several threads, a change of locale and the sound calls, "missing-sound" starts from an
// archive lacking one effect, "locale TAG" checks the language a device's locale gives, "threads"
// calls the drawing entries from many threads at once.
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import zarvadungeon.host.GameActivity;
import zarvadungeon.host.LogHandler;
import zarvadungeon.host.MessageHandler;
import zarvadungeon.host.SoundPlayer;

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

    /** Every log line with the thread it came on; lines come from the library's own threads too. */
    static final class Log extends LogHandler {
        final List<String> lines = Collections.synchronizedList(new ArrayList<>());
        final List<Thread> threads = Collections.synchronizedList(new ArrayList<>());
        @Override
        public void onLog(String line) {
            lines.add(line);
            threads.add(Thread.currentThread());
        }
        int count(String line) {
            synchronized (lines) {
                return Collections.frequency(lines, line);
            }
        }
        boolean has(String part) {
            synchronized (lines) {
                for (String l : lines) if (l.contains(part)) return true;
            }
            return false;
        }
    }

    /** Every sound call, in order, with the file as the resources name it. */
    static final class Sound extends SoundPlayer {
        final List<String> calls = new ArrayList<>();
        @Override
        public void preloadEffect(String file, String path) {
            calls.add("preload " + file);
        }
        @Override
        public void playEffect(String file, String path) {
            calls.add("effect " + file);
        }
        @Override
        public void playMusic(String file, String path, boolean loop) {
            calls.add("music " + file + (loop ? " loop" : ""));
        }
        @Override
        public void stopMusic() {
            calls.add("stop");
        }
        @Override
        public void pauseMusic() {
            calls.add("pause");
        }
        @Override
        public void resumeMusic() {
            calls.add("resume");
        }
    }

    /** The design's twelve effects, preloaded in this order at the launch. */
    private static final List<String> EFFECTS = List.of("block.wav", "click.wav", "gate.wav", "item.wav",
            "menu_down.wav", "menu_up.wav", "slash.wav", "miss.wav", "star.wav", "stair.wav", "success.wav",
            "switch.wav");

    /**
     * Plays a replay's lines from the one starting with `from` for at most `budget` frames: its frames, taps
     * and held directions (a gamepad's d-pad through nativeKey); the rest is for the headless runner.
     */
    private static void play(Path replay, String from, int budget) throws Exception {
        boolean on = false;
        int played = 0;
        for (String line : Files.readAllLines(replay)) {
            on |= line.startsWith(from);
            if (!on || played >= budget) continue;
            String[] w = line.trim().split(" ");
            switch (w[0]) {
                case "frames" -> {
                    int n = Math.min(Integer.parseInt(w[1]), budget - played);
                    frames(n);
                    played += n;
                }
                case "tap" -> {
                    tap(Float.parseFloat(w[1]), Float.parseFloat(w[2]));
                    played += 2;
                }
                case "key" -> {
                    int d = List.of("up", "down", "left", "right").indexOf(w[1]) + 1;
                    if (d > 0) GameActivity.nativeKey(d, w[2].equals("on"));
                }
                default -> {}
            }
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

    private static List<String> texts() {
        return List.of(GameActivity.nativeSceneTexts().split("\n"));
    }

    /** Whether any label or picture name of the running scene has a character outside ASCII. */
    private static boolean showsJapanese() {
        for (String t : texts())
            for (int i = 0; i < t.length(); i++)
                if (t.charAt(i) > 0x7f) return true;
        return false;
    }

    /** The splash, then the title: true once the title shows, its cross-fade over. */
    private static boolean toTitle() {
        for (int i = 0; i < 200 && !GameActivity.nativeSceneName().equals("TitleSceneLayer"); i++) frames(1);
        frames(40);
        return GameActivity.nativeSceneName().equals("TitleSceneLayer");
    }

    /**
     * From the title to the story opening: the house ad's picture shows a second after the title at the
     * earliest, once its settings have come through the HTTP worker (a machine-dependent number of frames),
     * so frames run at a real pace, its close button is tapped, then Start.
     */
    private static void toStory() throws InterruptedException {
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
    }

    /** Through the story's pages (more of them in Japanese) into the game scene and its map-name banner. */
    private static void throughStory() {
        for (int i = 0; i < 8 && !GameActivity.nativeSceneName().equals("GameSceneLayer"); i++) {
            tap(160, 300);
            frames(130);
        }
        frames(5);
    }

    private static void startCheckingArguments(String resources, String data) {
        check(!GameActivity.nativeStart(640, 1136, null, data, "en-US"), "a null resource folder is refused");
        check(!GameActivity.nativeStart(640, 1136, resources, null, "en-US"), "a null data folder is refused");
        check(!GameActivity.nativeStart(0, 1136, resources, data, "en-US"), "an empty surface is refused");
    }

    /** The title through the story into the game, answers from other threads, a change of locale. */
    private static void flow(String resources, String data, Path replay) throws Exception {
        // A careless host: calls before the start, and starts with bad arguments.
        GameActivity.takeReword();
        GameActivity.setMovieError(1);
        GameActivity.exitGame();
        MessageHandler.jniSetReviewCnt(1);
        GameActivity.nativeTouch(0, 10, 10);
        check(!GameActivity.nativeFrame(), "no frame runs before the start");
        check(GameActivity.nativeSceneName().isEmpty(), "no scene before the start");
        startCheckingArguments(resources, data);
        GameActivity.nativeTouch(7, 1, 1);

        Host host = new Host();
        Log log = new Log();
        GameActivity.nativeSetMessageHandler(host);
        GameActivity.nativeSetLogHandler(log);
        Sound sound = new Sound();
        GameActivity.nativeSetSoundPlayer(sound);
        GameActivity.nativeSetFontFolders(new String[] {"/usr/share/fonts/truetype"});
        check(GameActivity.nativeStart(640, 1136, resources, data, "en-US"), "the game starts");
        List<String> preloads = new ArrayList<>();
        for (String e : EFFECTS) preloads.add("preload sound/" + e);
        check(sound.calls.equals(preloads), "the start preloads the twelve effects in order: " + sound.calls);
        check(log.count("NEW DATA") + log.count("LOAD DATA") == 1, "the start logs NEW DATA or LOAD DATA once: "
                + log.lines);
        check(log.threads.get(0) == Thread.currentThread(), "a line logged by the start comes on its thread");
        check(GameActivity.nativeStart(640, 1136, resources, data, "en-US"), "a second start is a re-created surface");
        check(toTitle(), "the title after the splash, not " + GameActivity.nativeSceneName());
        check(texts().contains("E_mbtn_start.png"), "an English title on an en-US device: " + texts());
        // The back key on the title asks the host for its exit screen; the game stays.
        GameActivity.nativeBackKey();
        frames(2);
        check(host.titles.contains("ExitAd"), "the back key on the title sends ExitAd: " + host.titles);
        check(GameActivity.nativeSceneName().equals("TitleSceneLayer"), "the title stays after ExitAd");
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
        // The device's language changes to Japanese from another thread while the title shows: the title
        // keeps its pictures, the story chosen after it speaks Japanese.
        Thread relocale = new Thread(() -> GameActivity.nativeSetLocale("ja"));
        relocale.start();
        relocale.join();
        frames(1);
        check(texts().contains("E_mbtn_start.png"), "the title built in English stays English: " + texts());
        toStory();
        check(GameActivity.nativeSceneName().equals("StartSceneLayer"), "the story opening after Start, not "
                + GameActivity.nativeSceneName());
        check(showsJapanese(), "the story chosen after the change to ja is Japanese: " + texts());
        throughStory();
        stop.set(true);
        for (Thread t : answering) t.join();
        check(GameActivity.nativeSceneName().equals("GameSceneLayer"), "the game scene after the story, not "
                + GameActivity.nativeSceneName());
        check(showsJapanese() && !texts().contains("Zarva 1F"), "the map-name banner in Japanese: " + texts());
        final String music = sound.calls.get(sound.calls.size() - 1);
        check(music.matches("music sound/stage[123]\\.mp3 loop"), "the game scene starts its music, looping: " + sound.calls);
        // The story's route up to its first warps (its first map change comes after 27390 frames): down the
        // stairs and back, with the music kept.
        final int before = sound.calls.size();
        play(replay, "# picture: 01-start", 30000);
        List<String> minute = new ArrayList<>(sound.calls.subList(before, sound.calls.size()));
        check(minute.contains("effect sound/stair.wav"), "a warp plays stair.wav: " + minute);
        check(minute.stream().noneMatch(c -> c.startsWith("music") || c.equals("stop")),
                "the music goes on across the warps: " + minute);
        // The app in the background and back: the music held and resumed.
        GameActivity.nativePause();
        frames(2);
        GameActivity.nativeResume();
        frames(2);
        check(sound.calls.subList(sound.calls.size() - 2, sound.calls.size()).equals(List.of("pause", "resume")),
                "the background pauses the music and the foreground resumes it: " + sound.calls);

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
        check(!GameActivity.nativeStart(640, 1136, resources, data, "en-US"), "no start after the exit");
        GameActivity.nativeSetMessageHandler(null);
        GameActivity.nativeSetLogHandler(null);
        GameActivity.nativeSetSoundPlayer(null);
    }

    /** The resource folder packed without one effect: one line for it, and the game goes on. */
    private static void missingSound(String resources, String data) throws Exception {
        final Path root = Path.of(resources), zip = Path.of(data, "no-click.zip");
        try (var out = new ZipOutputStream(Files.newOutputStream(zip)); var all = Files.walk(root)) {
            for (Path p : (Iterable<Path>) all.filter(Files::isRegularFile).sorted()::iterator) {
                String name = root.relativize(p).toString().replace('\\', '/');
                if (name.equals("sound/click.wav")) continue;
                out.putNextEntry(new ZipEntry(name));
                Files.copy(p, out);
                out.closeEntry();
            }
        }
        Log log = new Log();
        GameActivity.nativeSetLogHandler(log);
        Sound sound = new Sound();
        GameActivity.nativeSetSoundPlayer(sound);
        check(GameActivity.nativeStart(640, 1136, zip.toString(), data, "en-US"), "the game starts from the archive");
        check(log.count("audio: file not found: click.wav") == 1, "one line for the missing effect: " + log.lines);
        check(!sound.calls.contains("preload sound/click.wav") && sound.calls.size() == 11,
                "the other eleven effects reach the player: " + sound.calls);
        check(toTitle(), "the game goes on to the title");
        GameActivity.nativeSetLogHandler(null);
        GameActivity.nativeSetSoundPlayer(null);
    }

    /** The device's locale at the start chooses the title's pictures and the banner's texts. */
    private static void locale(String resources, String data, String tag) throws Exception {
        final boolean japanese = tag.startsWith("ja");
        GameActivity.nativeSetMessageHandler(new Host());
        check(GameActivity.nativeStart(640, 1136, resources, data, tag), "the game starts");
        check(toTitle(), "the title after the splash");
        final String start = japanese ? "mbtn_start.png" : "E_mbtn_start.png";
        check(texts().contains(start), tag + " shows " + start + " on the title: " + texts());
        toStory();
        throughStory();
        check(GameActivity.nativeSceneName().equals("GameSceneLayer"), "the game scene after the story, not "
                + GameActivity.nativeSceneName());
        // The first map's banner: "Zarva 1F" over its map's name in English.
        check(showsJapanese() == japanese && texts().contains("Zarva 1F") != japanese,
                tag + " gives the banner in " + (japanese ? "Japanese" : "English") + ": " + texts());
        GameActivity.nativeSetMessageHandler(null);
    }

    /**
     * Starts and frames from many threads at once: the starts are one game, and only the thread of the
     * latest start runs frames; every other call is refused, never a crash.
     */
    private static void threads(String resources, String data) throws Exception {
        Log log = new Log();
        GameActivity.nativeSetLogHandler(log);
        final int n = 8;
        CyclicBarrier together = new CyclicBarrier(n);
        AtomicInteger started = new AtomicInteger();
        List<Thread> starters = new ArrayList<>();
        for (int i = 0; i < n; i++) {
            starters.add(new Thread(() -> {
                try {
                    together.await();
                } catch (Exception e) {
                    throw new IllegalStateException(e);
                }
                if (GameActivity.nativeStart(640, 1136, resources, data, "en-US")) started.incrementAndGet();
                GameActivity.nativeFrame();
            }));
        }
        for (Thread t : starters) t.start();
        for (Thread t : starters) t.join();
        check(started.get() == n, "every start at once succeeds: " + started.get());
        check(log.count("NEW DATA") + log.count("LOAD DATA") == 1, "the starts at once make one game: " + log.lines);

        // Those threads are gone; the host's rendering thread is re-created here, then others call at once.
        check(!GameActivity.nativeFrame(), "a frame from a thread that did not start the game is refused");
        check(log.has("called from a thread other than the one that started the game"), "and logged");
        check(GameActivity.nativeStart(640, 1136, resources, data, "en-US"), "a start on a new rendering thread");
        AtomicBoolean stop = new AtomicBoolean(false);
        AtomicInteger ranElsewhere = new AtomicInteger();
        List<Thread> others = new ArrayList<>();
        for (int i = 0; i < 6; i++) {
            others.add(new Thread(() -> {
                while (!stop.get()) {
                    if (GameActivity.nativeFrame()) ranElsewhere.incrementAndGet();
                    if (!GameActivity.nativeSceneName().isEmpty()) ranElsewhere.incrementAndGet();
                    if (!GameActivity.nativeSceneTexts().isEmpty()) ranElsewhere.incrementAndGet();
                }
            }));
        }
        for (Thread t : others) t.start();
        int ran = 0;
        for (int i = 0; i < 300; i++) if (GameActivity.nativeFrame()) ran++;
        stop.set(true);
        for (Thread t : others) t.join();
        check(ran == 300, "the rendering thread runs every frame: " + ran);
        check(ranElsewhere.get() == 0, "no other thread ran a frame or read the scene: " + ranElsewhere.get());
        check(toTitle(), "the game reached its title meanwhile, not " + GameActivity.nativeSceneName());
        GameActivity.nativeSetLogHandler(null);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        final String resources = args[1];
        final Path scratch = Files.createTempDirectory("zarva-jni-");
        final String data = scratch.toString();
        switch (args[2]) {
            case "flow" -> flow(resources, data, Path.of(args[3]));
            case "missing-sound" -> missingSound(resources, data);
            case "locale" -> locale(resources, data, args[3]);
            case "threads" -> threads(resources, data);
            default -> throw new IllegalArgumentException("no such run: " + args[2]);
        }
        try (var files = Files.walk(scratch)) {
            files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
