# SPDX-License-Identifier: MIT
"""The Python module against the real verbalix-cli: the same bytes, the same carry-over,
the documented messages as exceptions."""

import errno
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import verbalix

CLI = os.environ["VERBALIX_CLI"]
with open(os.environ["VERBALIX_SAMPLE"], "rb") as sample_file:
    SAMPLE = sample_file.read()


def cli(args, data):
    return subprocess.run([CLI] + args, input=data, stdout=subprocess.PIPE, check=True).stdout


class SameBytes(unittest.TestCase):
    def test_styles_seeds_clocks_line_ends(self):
        cases = [
            ("old", 0, None, False),
            ("old", 123456, None, True),
            ("modern", 5, (10, 20, 30, 40), False),
            ("modern", 0, (0, 0, 0, 0), True),
        ]
        for style, seed, clock, lf in cases:
            with self.subTest(style=style, seed=seed, clock=clock, lf=lf):
                args = [style, "--seed", str(seed)]
                if clock:
                    args += ["--clock", "%02d:%02d:%02d.%02d" % clock]
                if lf:
                    args.append("--lf")
                expected = cli(args, SAMPLE)
                got = verbalix.Session(seed).translate(style, SAMPLE, lf=lf, clock=clock)
                self.assertEqual(got, expected)
                text = verbalix.Session(seed).translate(style, SAMPLE.decode(), lf=lf, clock=clock)
                self.assertEqual(text, expected.decode())

    def test_translations_of_one_session_carry_over(self):
        texts = [b"It was late, you have a bald cat.\r\n", SAMPLE, b"\r\nThe end.\r\n"]
        with tempfile.TemporaryDirectory() as root:
            paths = []
            for i, text in enumerate(texts):
                os.mkdir(os.path.join(root, str(i)))
                paths.append(os.path.join(root, str(i), "in.txt"))
                with open(paths[-1], "wb") as f:
                    f.write(text)
            printed = cli(["modern", "--seed", "8", "--clock", "11:22:33.44"] + paths, b"")
            written = printed.decode().splitlines()
            with verbalix.Session(seed=8) as session:
                for path, text in zip(written, texts):
                    with open(path, "rb") as f:
                        self.assertEqual(session.translate("modern", text, clock=(11, 22, 33, 44)),
                                         f.read())


def rebuilt(text, translation, changes):
    """The translation from the text outside the changes and the translation inside them."""
    parts = []
    at = 0
    for change in changes:
        parts.append(text[at:change.input_offset])
        parts.append(translation[change.output_offset:change.output_offset + change.output_length])
        at = change.input_offset + change.input_length
    rest = len(translation) - sum(len(part) for part in parts)
    parts.append(text[at:at + rest])
    return type(text)().join(parts)


class Changes(unittest.TestCase):
    def test_same_translation_and_changes_that_rebuild_it(self):
        text = SAMPLE + "Caf\u00e9 cr\u00e8me, you have it.\r\n".encode()
        for style, clock in (("old", None), ("modern", (1, 2, 3, 4))):
            for data in (text, text.decode()):
                with self.subTest(style=style, str=isinstance(data, str)):
                    expected = verbalix.Session(3).translate(style, data, clock=clock)
                    got, changes = verbalix.Session(3).translate_with_changes(
                        style, data, clock=clock)
                    self.assertEqual(got, expected)
                    self.assertEqual(rebuilt(data, got, changes), got)
                    kinds = {change.kind for change in changes}
                    self.assertLessEqual(kinds, {"replaced", "insertedWord", "insertedLine"})
                    self.assertIn("insertedLine", kinds)

    def test_kinds_of_a_small_text(self):
        got, changes = verbalix.Session().translate_with_changes("old", "It was late.\n")
        self.assertTrue(got.startswith("\r\n'Twas late.\r\n"))
        self.assertEqual(changes[0], verbalix.Change(0, 2, 0, 0, "insertedLine"))
        self.assertEqual(changes[1], verbalix.Change(2, 5, 0, 6, "replaced"))
        self.assertEqual(changes[2], verbalix.Change(13, 2, 12, 1, "replaced"))
        self.assertEqual(changes[-1].kind, "insertedLine")


class Files(unittest.TestCase):
    def test_translate_file_writes_beside_the_input(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "in.txt")
            with open(path, "wb") as f:
                f.write(SAMPLE)
            written = verbalix.Session(seed=2).translate_file("old", path)
            self.assertEqual(written, os.path.join(root, "OLDSTYLE.TMP"))
            with open(written, "rb") as f:
                self.assertEqual(f.read(), cli(["old", "--seed", "2"], SAMPLE))

    def test_failures_raise_the_documented_message(self):
        with tempfile.TemporaryDirectory() as root:
            missing = os.path.join(root, "missing.txt")
            with self.assertRaises(verbalix.Error) as caught:
                verbalix.Session().translate_file("old", missing)
            self.assertEqual(caught.exception.text, "File not found")
            self.assertEqual(caught.exception.errno, errno.ENOENT)
            self.assertEqual(str(caught.exception),
                             missing + ": File not found (No such file or directory)")
            path = os.path.join(root, "in.txt")
            open(path, "wb").close()
            with self.assertRaises(verbalix.Error) as caught:
                verbalix.Session().translate_file("modern", path, output=path)
            self.assertEqual(caught.exception.text, "Cannot open output file")

    def test_misuse_is_refused_before_the_library(self):
        session = verbalix.Session()
        for bad in ("OLD", "", None, 0):
            with self.subTest(style=bad), self.assertRaises(ValueError):
                session.translate(bad, "x")
        # Not text: bytes() would turn 5 into NUL bytes, [72, 105] into b"Hi", and 10**10
        # into ten gigabytes.
        for bad in (5, [72, 105], 10**10, None, 1.5, {"a": 1}):
            with self.subTest(text=bad), self.assertRaises(TypeError):
                session.translate("old", bad)
        expected = verbalix.Session().translate("old", b"Hi\r\n")
        for same in (bytearray(b"Hi\r\n"), memoryview(b"Hi\r\n")):
            self.assertEqual(verbalix.Session().translate("old", same), expected)
        # Each field of the clock in its range, before ctypes cuts it to its low bits.
        for bad, error, text in [
                ((2**32 + 8, 0, 0, 0), ValueError, "hour must be from 0 to 23, not 4294967304"),
                ((8, -1, 0, 0), ValueError, "minute must be from 0 to 59, not -1"),
                ((8, 0, 60, 0), ValueError, "second must be from 0 to 59, not 60"),
                ((8, 0, 0, 2**64), ValueError, "hundredths must be from 0 to 99"),
                ((8, 0, 0), ValueError, "clock must be (hour, minute, second, hundredths)"),
                (("8", 0, 0, 0), TypeError, "hour must be an int, not str"),
                ((8, 0, 0, 0.5), TypeError, "hundredths must be an int, not float"),
                (800, TypeError, "clock must be (hour, minute, second, hundredths)")]:
            for call in (lambda c: session.translate("modern", "x", clock=c),
                         lambda c: session.translate_file("modern", "in.txt", clock=c)):
                with self.subTest(clock=bad), self.assertRaises(error) as caught:
                    call(bad)
                self.assertIn(text, str(caught.exception))
        with self.assertRaises(ValueError):
            session.translate_file("old", "in.txt\0elsewhere")
        with self.assertRaises(ValueError):
            verbalix.Session(seed=-1)
        session.close()
        with self.assertRaises(ValueError):
            session.translate("old", "x")


# A child interpreter that translates, and tells when it is interrupted whether its
# session is as before and whether the output file is still there.
CHILD = r"""
import os, sys, verbalix
mode, where = sys.argv[1], sys.argv[2]
output = os.path.join(os.path.dirname(where), "out.txt")
small = b"It was late and you have a bald cat.\r\n"
session = verbalix.Session(seed=5)
fresh = verbalix.Session(seed=5).translate("old", small)
# About 150 MB for the translation in memory: it takes the library a second or more.
lines = 3000000 if mode == "memory" else 1
text = b"It was late, I think, and you have a bald cat.\r\n" * lines
print("ready", flush=True)
try:
    if mode == "memory":
        session.translate("old", text)
    else:
        session.translate_file("old", where, output=output)
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", session.translate("old", small) == fresh, os.path.exists(output),
          flush=True)
"""


def waiting_in_pipe(pid):
    """True when the process waits for a FIFO's other end or a pipe's data."""
    with open("/proc/%d/wchan" % pid) as wchan:
        channel = wchan.read()
    return "partner" in channel or "pipe" in channel


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_until(condition):
    """Polls condition until it holds (the test's timeout ends a wait that never does)."""
    while not condition():
        time.sleep(0.005)


class CtrlC(unittest.TestCase):
    """SIGINT sent to a child interpreter that waits for a FIFO or translates a long text."""

    def run_child(self, mode, where, ready):
        child = subprocess.Popen([sys.executable, "-c", CHILD, mode, where],
                                 stdout=subprocess.PIPE, text=True)
        self.assertEqual(child.stdout.readline(), "ready\n")
        ready(child.pid)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        line = child.stdout.readline()
        # Shown, not asserted: the time from the signal to the interrupt.
        print("%s: interrupted after %.1f ms" % (mode, (time.monotonic() - sent) * 1000),
              file=sys.stderr)
        child.wait()
        self.assertEqual(child.returncode, 0)
        # The session is as before the call, and no output file is left.
        self.assertEqual(line, "interrupted True False\n")

    def test_while_waiting_for_a_writer(self):
        with tempfile.TemporaryDirectory() as root:
            fifo = os.path.join(root, "in.fifo")
            os.mkfifo(fifo)
            self.run_child("file", fifo, lambda pid: wait_until(lambda: waiting_in_pipe(pid)))

    def test_while_the_writer_is_idle(self):
        with tempfile.TemporaryDirectory() as root:
            fifo = os.path.join(root, "in.fifo")
            os.mkfifo(fifo)
            writer = []

            def ready(pid):
                # Opening waits for the child's open; the child then reads a line, and waits.
                writer.append(os.open(fifo, os.O_WRONLY))
                os.write(writer[0], b"It was late.\r\n")
                wait_until(lambda: waiting_in_pipe(pid))

            try:
                self.run_child("file", fifo, ready)
            finally:
                for fd in writer:
                    os.close(fd)

    def test_during_a_long_translation_in_memory(self):
        # The child is inside the call once it has used some time after "ready".
        def ready(pid):
            start = cpu_ticks(pid)
            wait_until(lambda: cpu_ticks(pid) - start >= 10)

        with tempfile.TemporaryDirectory() as root:
            self.run_child("memory", os.path.join(root, "unused"), ready)

    def test_the_cli_keeps_the_default_action(self):
        with tempfile.TemporaryDirectory() as root:
            fifo = os.path.join(root, "in.fifo")
            os.mkfifo(fifo)
            child = subprocess.Popen([CLI, "old", fifo])
            wait_until(lambda: waiting_in_pipe(child.pid))
            child.send_signal(signal.SIGINT)
            self.assertEqual(child.wait(), -signal.SIGINT)


class Progress(unittest.TestCase):
    def test_reports_and_an_exception_cancels(self):
        text = SAMPLE * (200000 // len(SAMPLE) + 1)
        reports = []

        class Enough(Exception):
            pass

        def progress(done, total):
            reports.append((done, total))
            if len(reports) == 2:
                raise Enough()

        session = verbalix.Session(seed=3)
        with self.assertRaises(Enough):
            session.translate("old", text, progress=progress)
        self.assertEqual(reports, [(65536, len(text)), (131072, len(text))])
        self.assertEqual(session.translate("old", SAMPLE), verbalix.Session(seed=3).translate(
            "old", SAMPLE))
        # The same with the changes.
        reports.clear()
        session = verbalix.Session(seed=3)
        with self.assertRaises(Enough):
            session.translate_with_changes("old", text, progress=progress)
        self.assertEqual(session.translate("old", SAMPLE),
                         verbalix.Session(seed=3).translate("old", SAMPLE))
        # Reports that cancel nothing change nothing.
        whole = []
        self.assertEqual(verbalix.Session(seed=3).translate("old", text, progress=lambda d, t:
                                                            whole.append(d)),
                         verbalix.Session(seed=3).translate("old", text))
        self.assertEqual(whole[-1], len(text))

    def test_out_of_range_clock_is_refused_with_its_range(self):
        # Checked in Python, where a number too large for ctypes is still whole.
        with self.assertRaises(ValueError) as caught:
            verbalix.Session().translate("modern", "x", clock=(99, 99, 99, 999))
        self.assertEqual(str(caught.exception), "clock hour must be from 0 to 23, not 99")


class Hostile(unittest.TestCase):
    def test_a_session_in_use_refuses_every_call(self):
        # From a progress callback of its own call, in every form, and the call goes on.
        session = verbalix.Session(seed=4)
        text = b"It was late, I think, and you have a bald cat.\r\n" * 50000
        refusals = []

        def call_in(done, total):
            for call in (lambda: session.translate("old", "x"),
                         lambda: session.translate_with_changes("old", "x"),
                         lambda: session.translate_file("old", "in.txt"),
                         session.close):
                try:
                    call()
                except verbalix.Error as error:
                    refusals.append((error.status, error.errno, str(error)))

        self.assertEqual(session.translate("old", text, progress=call_in),
                         verbalix.Session(seed=4).translate("old", text))
        self.assertGreater(len(refusals), 4)
        self.assertEqual(set(refusals), {(6, errno.EINVAL, "Invalid argument (session in use)")})
        # Two threads on one session without a lock: each call is done or refused.
        failures = []

        def translate_often():
            for _ in range(300):
                try:
                    if not session.translate("old", "It was late.\r\n").endswith("\r\n"):
                        failures.append("a translation without its line end")
                except verbalix.Error as error:
                    if str(error) != "Invalid argument (session in use)":
                        failures.append(str(error))

        threads = [threading.Thread(target=translate_often) for _ in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])

    def test_another_users_file_in_a_sticky_directory_is_refused(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to give a file away")
        with tempfile.TemporaryDirectory() as root:
            sticky = os.path.join(root, "s")
            os.mkdir(sticky)
            os.chmod(sticky, 0o1777)
            path = os.path.join(sticky, "mine.txt")
            with open(path, "wb") as f:
                f.write(b"private\r\n")
            planted = os.path.join(sticky, "OLDSTYLE.TMP")
            with open(planted, "wb") as f:
                f.write(b"x\n")
            os.chown(planted, 65534, 65534)
            with self.assertRaises(verbalix.Error) as caught:
                verbalix.Session().translate_file("old", path)
            self.assertEqual(str(caught.exception),
                             planted + ": Cannot open output file (owned by another user)")
            with open(planted, "rb") as f:
                self.assertEqual(f.read(), b"x\n")

    def test_a_translation_short_of_memory_is_not_enough_memory(self):
        # A child whose address space holds little more than the text: the translation
        # cannot grow to its size.
        child = """if True:
            import resource, verbalix
            session = verbalix.Session()
            data = b"It was late.\\n" * (3 << 21)
            with open("/proc/self/status") as status:
                kib = next(int(l.split()[1]) for l in status if l.startswith("VmSize:"))
            limit = (kib << 10) + len(data)
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            try:
                session.translate("old", data)
            except verbalix.Error as error:
                print(error.text, error.errno, error)
        """
        out = subprocess.run([sys.executable, "-c", child], stdout=subprocess.PIPE,
                             check=True).stdout
        self.assertEqual(out, b"Not enough memory 12 -: Not enough memory\n")


if __name__ == "__main__":
    unittest.main()
