# The game as the route planner plays it: one headless zarva fed line by line, every input kept as the replay.
import json
import subprocess
import tempfile


class GameOver(Exception):
    """The game process stopped, or an expect failed, before the route was done."""


class Game:
    def __init__(self, zarva, lang, data_dir=None):
        args = [zarva, "--headless", "--script", "-", "--lang", lang]
        if data_dir:
            args += ["--data-dir", data_dir]
        # The log goes to stderr; a file, so that a talkative game never fills a pipe nobody reads.
        self.err = tempfile.TemporaryFile(mode="w+", encoding="utf-8")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     text=True, encoding="utf-8", bufsize=1)
        self.lines = []  # the replay: every line sent but the planner's own dumps
        self.frame = 0   # frames sent so far
        self._state = None

    # -- sending

    def send(self, line, record=True):
        if self.proc.poll() is not None:
            raise GameOver(self._stderr())
        self.proc.stdin.write(line + "\n")
        if record:
            self.lines.append(line)
        self._state = None

    def frames(self, n):
        if n > 0:
            self.send(f"frames {n}")
            self.frame += n

    def comment(self, text):
        self.lines.append("# " + text)

    def tap(self, x, y):
        self.send(f"tap {x} {y}")
        self.frame += 2

    def key(self, direction, on):
        self.send(f"key {direction} {'on' if on else 'off'}")

    def expect(self, path, op, value):
        """Checks at once (the planner stops on a failure) and keeps the check in the replay."""
        self.send(f"expect {path} {op} {value}")
        self.state()  # a failed expect ends the process before the dump answers

    # -- reading

    def state(self):
        if self._state is None:
            self.send("dump -", record=False)
            text = []
            while True:
                line = self.proc.stdout.readline()
                if not line:
                    raise GameOver(self._stderr())
                text.append(line)
                if line == "}\n":
                    break
            self._state = json.loads("".join(text))
        return self._state

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait()

    def _stderr(self):
        self.proc.wait()
        self.err.seek(0)
        lines = [l for l in self.err.read().splitlines() if l.startswith("-:")]
        return "; ".join(lines) or f"zarva stopped (exit code {self.proc.returncode})"
