# SPDX-License-Identifier: MIT
"""The Python module against the real verbalix-cli: the same bytes, the same carry-over,
the documented messages as exceptions."""

import errno
import os
import subprocess
import tempfile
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
        with self.assertRaises(ValueError):
            session.translate_file("old", "in.txt\0elsewhere")
        with self.assertRaises(ValueError):
            verbalix.Session(seed=-1)
        session.close()
        with self.assertRaises(ValueError):
            session.translate("old", "x")


if __name__ == "__main__":
    unittest.main()
