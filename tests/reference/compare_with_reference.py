#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares verbalix-cli byte for byte with the reference translator.

Inputs: the bundled sample, the crafted files of tests/data/reference and a generated
text of about 2000 lines, each in both styles under several seeds and clocks, through the
stdin filter; then two files in one call of each style, where the second translation
starts from the state the first one left (random state, paragraph state). Every
difference is reported with the first differing output line; the exit status is 1 when
there was any.
"""

import argparse
import os
import random as python_random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_translator as ref  # noqa: E402

OLD_SEEDS = (0, 1, 2024, 4294967295)
MODERN_CLOCKS = ((12, 34, 56, 78), (0, 0, 0, 0), (23, 59, 59, 99), (7, 5, 31, 2))


def clock_text(clock):
    return "%02d:%02d:%02d.%02d" % clock


# ---------------------------------------------------------------- generated text

ORDINARY_WORDS = (
    "the", "a", "of", "to", "it", "was", "is", "that", "this", "we", "they", "he", "she",
    "said", "went", "house", "river", "time", "day", "night", "old", "new", "very", "much",
    "little", "had", "been", "there", "here", "not", "but", "with", "for", "on", "at",
    "hover", "Overcome", "over", "Over", "chairman", "Batman", "salesperson", "townspeople",
    "person", "people", "man", "men", "human", "woman", "women", "manager", "chairmanship",
    "I", "i", "I'm", "don't", "'twas", "A4", "3.5", "x", "Mr.", "O.K", "hmm", "naive",
)
PUNCTUATION = (". ", "! ", "? ", ", ", "; ", ": ", ".  ", "!  ", " - ", "\"", "'", "(", ")")


def generated_text(tables, lines=2000):
    """A fixed text that is dense in table keys, phrases and the cascade punctuation."""
    rng = python_random.Random(1)
    keys = [k.decode("latin-1") for k, _ in tables.old_words + tables.modern_words]
    phrases = [p.decode("latin-1") for p, _ in tables.old_phrases + tables.modern_phrases]
    special = ["THEREFORE,", "Therefore,", "therefore", "YOU", "You", "you", "I", "Mr", "MRS",
               "ms", "deaf", "DEAF", "Mute", "mute"]

    def word():
        pick = rng.random()
        if pick < 0.35:
            w = rng.choice(keys)
        elif pick < 0.50:
            w = rng.choice(phrases)
        elif pick < 0.60:
            w = rng.choice(special)
        else:
            w = rng.choice(ORDINARY_WORDS)
        shape = rng.random()
        if shape < 0.15:
            w = w.capitalize()
        elif shape < 0.22:
            w = w.upper()
        return w

    out = []
    for _ in range(lines):
        kind = rng.random()
        if kind < 0.10:
            out.append(rng.choice(("", "", " ", "\t", "  \t ")))
            continue
        indent = ""
        if rng.random() < 0.25:
            indent = rng.choice(("\t", "\t\t", "\t\t\t", " " * rng.randint(1, 24), " \t"))
        count = rng.randint(1, 90 if kind > 0.97 else 16)
        parts = []
        for _ in range(count):
            parts.append(word())
            parts.append(rng.choice(PUNCTUATION) if rng.random() < 0.3 else
                         ("\t" if rng.random() < 0.03 else " "))
        line = indent + "".join(parts).rstrip(" ")
        if rng.random() < 0.02:
            line += "\xe9\xff\xa0"
        out.append(line)
    ends = ("\r\n", "\r\n", "\n", "\r")
    return "".join(line + rng.choice(ends) for line in out).encode("latin-1")


# ---------------------------------------------------------------- comparison

class Comparison:
    def __init__(self, cli):
        self.cli = cli
        self.cases = 0
        self.failures = []

    def check(self, name, expected, actual):
        self.cases += 1
        if expected == actual:
            return
        expected_lines = expected.split(b"\n")
        actual_lines = actual.split(b"\n")
        line = 0
        while (line < len(expected_lines) and line < len(actual_lines)
               and expected_lines[line] == actual_lines[line]):
            line += 1
        e = expected_lines[line] if line < len(expected_lines) else b"<end>"
        a = actual_lines[line] if line < len(actual_lines) else b"<end>"
        self.failures.append(name)
        print("DIFFERENT: %s, output line %d\n  reference: %r\n  program:   %r"
              % (name, line + 1, e, a))

    def run_filter(self, arguments, data):
        result = subprocess.run([self.cli] + arguments + ["-"], input=data,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if result.returncode != 0:
            print("verbalix-cli %s failed with %d: %s"
                  % (" ".join(arguments), result.returncode, result.stderr.decode()))
        return result.stdout

    def run_files(self, arguments, inputs, output_name):
        """One call with several files, each in a directory of its own."""
        with tempfile.TemporaryDirectory() as top:
            paths = []
            for i, data in enumerate(inputs):
                directory = os.path.join(top, str(i))
                os.mkdir(directory)
                path = os.path.join(directory, "input.txt")
                with open(path, "wb") as f:
                    f.write(data)
                paths.append(path)
            result = subprocess.run([self.cli] + arguments + paths, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, check=False)
            if result.returncode != 0:
                print("verbalix-cli failed with %d: %s"
                      % (result.returncode, result.stderr.decode()))
            outputs = []
            for path in paths:
                output = os.path.join(os.path.dirname(path), output_name)
                if os.path.exists(output):
                    with open(output, "rb") as f:
                        outputs.append(f.read())
                else:
                    outputs.append(b"<no output file>")
            return outputs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--dump-tables", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--sample", required=True)
    args = parser.parse_args()

    with tempfile.NamedTemporaryFile(suffix=".json") as dump:
        subprocess.run([args.dump_tables], stdout=dump, check=True)
        tables = ref.load_tables(dump.name)

    inputs = []
    with open(args.sample, "rb") as f:
        inputs.append(("sample", f.read()))
    for name in sorted(os.listdir(args.data)):
        if not name.startswith("."):
            with open(os.path.join(args.data, name), "rb") as f:
                inputs.append((name, f.read()))
    generated = generated_text(tables)
    inputs.append(("generated", generated))

    comparison = Comparison(args.cli)
    for name, data in inputs:
        for seed in OLD_SEEDS:
            expected = ref.old_translate(data, tables, ref.RandomSource(seed))
            actual = comparison.run_filter(["old", "--seed", str(seed)], data)
            comparison.check("old --seed %d %s" % (seed, name), expected, actual)
        for clock in MODERN_CLOCKS:
            expected = ref.modern_translate(data, tables, ref.RandomSource(0), clock,
                                            ref.ParagraphState())
            actual = comparison.run_filter(["modern", "--clock", clock_text(clock)], data)
            comparison.check("modern --clock %s %s" % (clock_text(clock), name),
                             expected, actual)

    # LF line ends on request.
    expected = ref.old_translate(generated, tables, ref.RandomSource(3), line_end=b"\n")
    comparison.check("old --lf --seed 3 generated", expected,
                     comparison.run_filter(["old", "--lf", "--seed", "3"], generated))

    # Two files in one call: the second goes on from the state the first one left. The
    # first ends inside a paragraph and the second begins with a blank line.
    first = b"The first file ends inside a paragraph. It was bad!\r\n\tYou have a dog."
    second = b"\r\nThe second begins with a blank line. I am old.\r\n\r\nEnd. Bad news."
    random = ref.RandomSource(11)
    expected = [ref.old_translate(first, tables, random),
                ref.old_translate(second, tables, random)]
    actual = comparison.run_files(["old", "--seed", "11"], [first, second], "OLDSTYLE.TMP")
    comparison.check("old --seed 11 two files, first", expected[0], actual[0])
    comparison.check("old --seed 11 two files, second", expected[1], actual[1])
    for clock in MODERN_CLOCKS[:2]:
        random = ref.RandomSource(0)
        paragraph = ref.ParagraphState()
        expected = [ref.modern_translate(first, tables, random, clock, paragraph),
                    ref.modern_translate(second, tables, random, clock, paragraph)]
        actual = comparison.run_files(["modern", "--clock", clock_text(clock)],
                                      [first, second], "MODERN.TMP")
        comparison.check("modern --clock %s two files, first" % clock_text(clock),
                         expected[0], actual[0])
        comparison.check("modern --clock %s two files, second" % clock_text(clock),
                         expected[1], actual[1])

    print("%d comparisons, %d different" % (comparison.cases, len(comparison.failures)))
    return 1 if comparison.failures else 0


if __name__ == "__main__":
    sys.exit(main())
