#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A second, deliberately plain implementation of both Verbalix translators.

It exists only to be compared with the real program: every step is written out one to
one, with 1-based positions, repeated searches from the start of the line and no
shortcuts, so that a difference points at a rule rather than at an optimisation.
The tables are not kept here: they come from the JSON that dump_tables prints.

Platform rules that hold here as in the program: a lone LF also ends a line; a line of
more than 255 characters is read in pieces, each broken after the last blank or tab within
its first 255 characters (where there is none, at 255 less a UTF-8 character that would be
cut there), each piece translated as a line is, and the pieces written as one line, with
the line's bookkeeping once, as the translators describe; input ends at the first Ctrl-Z;
the line being translated never loses characters off its end; every other width stays as
it is.

Usage as a program:
    reference_translator.py TABLES.json old --seed N FILE...
    reference_translator.py TABLES.json modern --clock HH:MM:SS.CC FILE...
prints the translations of all FILEs, one after the other, to stdout.
"""

import json
import sys

LINE_WIDTH = 255
OLD_WORD_WIDTH = 30
OLD_PHRASE_WIDTH = 20
MODERN_WORD_WIDTH = 60
MODERN_PHRASE_WIDTH = 40
HEDGE_WIDTH = 25
CAVEAT_WIDTH = 140
CLOSING_REMARK_WIDTH = 255
CLOSING_REMARK_COLUMNS = 65

CR, LF, CTRL_Z, TAB, BLANK = 13, 10, 26, 9, 32


# ---------------------------------------------------------------- characters and texts

def is_word_character(c):
    """The apostrophe and the letters; None (no character there) is not one."""
    if c is None:
        return False
    return c == 39 or 65 <= c <= 90 or 97 <= c <= 122


def upper_case_letter(c):
    return c - 32 if 97 <= c <= 122 else c


def lower_case_letter(c):
    return c + 32 if 65 <= c <= 90 else c


def upper_case_text(s):
    return bytes(upper_case_letter(c) for c in s)


def is_blank_line(s):
    copy = bytearray(s)
    while len(copy) > 0 and copy[0] in (BLANK, TAB):
        del copy[0]
    return len(copy) == 0


def truncated(s, width):
    return bytes(s[:width])


def compare_text(s, t):
    """-1, 0 or 1: byte by byte as unsigned values, a proper prefix is smaller."""
    common = min(len(s), len(t))
    for i in range(common):
        if s[i] != t[i]:
            return -1 if s[i] < t[i] else 1
    if len(s) == len(t):
        return 0
    return -1 if len(s) < len(t) else 1


class Line:
    """A line being translated, with the 1-based operations of the toolkit."""

    def __init__(self, data):
        self.chars = bytearray(data)

    def length(self):
        return len(self.chars)

    def at(self, position):
        """The character at a position, or None where the line holds none."""
        if position < 1 or position > len(self.chars):
            return None
        return self.chars[position - 1]

    def set(self, position, c):
        self.chars[position - 1] = c

    def find(self, sub):
        """findText: the first position of sub, 0 when absent or when either is empty."""
        if len(sub) == 0 or len(self.chars) == 0:
            return 0
        return self.chars.find(sub) + 1

    def copy_range(self, index, count):
        if index < 1:
            index = 1
        if index > len(self.chars):
            return b""
        if count < 0:
            count = 0
        return bytes(self.chars[index - 1:index - 1 + count])

    def delete_range(self, index, count):
        if count <= 0:
            return
        head = self.copy_range(1, index - 1)
        tail = self.copy_range(index + count, len(self.chars))
        self.chars = bytearray(head + tail)

    def insert_text(self, src, index):
        head = self.copy_range(1, index - 1)
        tail = self.copy_range(index, len(self.chars))
        self.chars = bytearray(head + bytes(src) + tail)

    def value(self):
        return bytes(self.chars)


# ---------------------------------------------------------------- random source

class RandomSource:
    def __init__(self, state=0):
        self.state = state & 0xFFFFFFFF

    def random_below(self, n):
        self.state = (self.state * 134775813 + 1) % (1 << 32)
        high = self.state >> 16
        return (high * n) >> 16

    def randomize_from_clock(self, hour, minute, second, hundredths):
        self.state = (second << 24) + (hundredths << 16) + (hour << 8) + minute


# ---------------------------------------------------------------- word table

class WordTable:
    def __init__(self, capacity, key_width, replacement_width):
        self.capacity = capacity
        self.key_width = key_width
        self.replacement_width = replacement_width
        self.keys = []
        self.replacements = []

    def add_pair(self, key, replacement):
        self.keys.append(truncated(key, self.key_width))
        self.replacements.append(truncated(replacement, self.replacement_width))

    def upper_case_keys(self):
        for i in range(self.capacity):
            self.keys[i] = truncated(upper_case_text(self.keys[i]), self.key_width)

    def key(self, number):
        return self.keys[number - 1]

    def replacement(self, number):
        return self.replacements[number - 1]

    def lookup(self, key, n):
        """The documented binary search; the order of its tests decides repeated keys."""
        lo = 1
        hi = n
        while lo < hi:
            mid = (lo + hi) // 2
            order = compare_text(self.key(mid), key)
            if order == 0:
                return mid
            if order < 0:
                lo = mid + 1
            else:
                hi = mid - 1
        if compare_text(self.key(lo), key) == 0:
            return lo
        return 0


# ---------------------------------------------------------------- text files

def incomplete_utf8_tail(piece):
    """How many bytes at the end begin a UTF-8 character that they do not complete."""
    for back in range(1, 4):
        if back > len(piece):
            return 0
        c = piece[-back]
        if c & 0xC0 == 0x80:
            continue
        if 0xC2 <= c <= 0xDF:
            announced = 2
        elif 0xE0 <= c <= 0xEF:
            announced = 3
        elif 0xF0 <= c <= 0xF4:
            announced = 4
        else:
            announced = 1
        return back if announced > back else 0
    return 0


def read_lines(data):
    """The input lines of a whole file, each as the list of pieces readInputLine gives."""
    end = data.find(bytes([CTRL_Z]))
    if end >= 0:
        data = data[:end]
    logical = []
    current = bytearray()
    i = 0
    while i < len(data):
        c = data[i]
        if c == CR:
            logical.append(bytes(current))
            current = bytearray()
            if i + 1 < len(data) and data[i + 1] == LF:
                i += 1
        elif c == LF:
            logical.append(bytes(current))
            current = bytearray()
        else:
            current.append(c)
        i += 1
    if len(current) > 0:
        logical.append(bytes(current))
    lines = []
    for line in logical:
        pieces = []
        while len(line) > LINE_WIDTH:
            first = line[:LINE_WIDTH]
            cut = LINE_WIDTH - incomplete_utf8_tail(first)
            for position in range(LINE_WIDTH, 0, -1):
                if first[position - 1] in (BLANK, TAB):
                    cut = position
                    break
            pieces.append(line[:cut])
            line = line[cut:]
        pieces.append(line)
        lines.append(pieces)
    return lines


class Output:
    def __init__(self, line_end=b"\r\n"):
        self.data = bytearray()
        self.line_end = line_end

    def write(self, text):
        self.data += text

    def end_line(self):
        self.data += self.line_end


# ---------------------------------------------------------------- tables from the dump

def latin1(text):
    return text.encode("latin-1")


class Tables:
    def __init__(self, dump):
        old = dump["old"]
        self.old_phrases = [(truncated(latin1(p), OLD_PHRASE_WIDTH),
                             truncated(latin1(r), OLD_PHRASE_WIDTH)) for p, r in old["phrases"]]
        self.old_words = [(latin1(k), latin1(r)) for k, r in old["wordList"]]
        (self.dearest_lord, self.my_brethren, self.verily, self.amen,
         self.praise_be) = [latin1(t) for t in old["interjections"]]
        self.over_capital = latin1(old["overCapital"])
        self.over_small = latin1(old["overSmall"])
        self.person_fragment = latin1(old["personFragment"])
        self.person_compound = latin1(old["personCompound"])
        self.people_fragment = latin1(old["peopleFragment"])
        self.people_compound = latin1(old["peopleCompound"])
        self.therefore_word = latin1(old["thereforeWord"])
        self.ergo = latin1(old["ergo"])
        self.thus = latin1(old["thus"])
        self.you_word = latin1(old["youWord"])
        self.ye = latin1(old["ye"])
        self.blessing = latin1(old["blessing"])

        modern = dump["modern"]
        self.modern_words = [(latin1(k), latin1(r)) for k, r in modern["wordList"]]
        self.caveats = [latin1(t) for t in modern["caveats"]]
        self.modern_phrases = [(latin1(p), latin1(r)) for p, r in modern["phrases"]]
        self.closing_remarks = [latin1(t) for t in modern["closingRemarks"]]
        self.disclaimer = [latin1(t) for t in modern["disclaimer"]]
        self.openers = [latin1(t) for t in modern["openers"]]
        self.hedges = [truncated(latin1(t), HEDGE_WIDTH) for t in modern["hedges"]]


def load_tables(path):
    with open(path, encoding="utf-8") as f:
        return Tables(json.load(f))


# ---------------------------------------------------------------- old-fashioned style

def old_phrase_pass(line, tables):
    for phrase, replacement in tables.old_phrases:
        while True:
            p = line.find(phrase)
            if p > 0:
                line.delete_range(p, len(phrase))
                line.insert_text(replacement, p)
            if p == 0:
                break
    p = line.find(tables.over_capital)
    if p > 0 and not is_word_character(line.at(p - 1)):
        line.set(p + 1, ord("'"))
    for _ in range(2):
        p = line.find(tables.over_small)
        if p > 0 and not is_word_character(line.at(p - 1)):
            line.set(p + 1, ord("'"))
    for fragment, compound in ((tables.person_fragment, tables.person_compound),
                               (tables.people_fragment, tables.people_compound)):
        p = line.find(fragment)
        if p > 0 and is_word_character(line.at(p - 1)):
            line.delete_range(p, len(fragment))
            line.insert_text(compound, p)


def old_translate(data, tables, random, line_end=b"\r\n"):
    """One old-fashioned translation of a whole input file; returns the output bytes."""
    table = WordTable(236, OLD_WORD_WIDTH, OLD_WORD_WIDTH)
    for key, replacement in tables.old_words:
        table.add_pair(key, replacement)
    table.upper_case_keys()
    previous_line_blank = False
    dearest_lord_used = False
    out = Output(line_end)
    out.end_line()

    for pieces in read_lines(data):
        line_blank = None
        for piece_number, text in enumerate(pieces):
            line = Line(text)
            word_start = 1
            old_phrase_pass(line, tables)
            word_end = word_start + 1
            while True:
                if word_start > line.length() or word_end > line.length():
                    break
                while (word_start <= line.length()
                       and not is_word_character(line.at(word_start))):
                    word_start += 1
                if word_start > line.length():
                    break
                word_end = word_start + 1
                while word_end <= line.length() and is_word_character(line.at(word_end)):
                    word_end += 1

                def lower_case_rule():
                    first = line.at(word_start)
                    if first == ord("I") and line.at(word_start + 1) == BLANK:
                        return
                    line.set(word_start, lower_case_letter(first))

                c2 = line.at(word_start - 2)
                c3 = line.at(word_start - 3)
                inserted = False
                if c2 == ord("!") or c3 == ord("!"):
                    r = random.random_below(100)
                    if r < 26 and not dearest_lord_used:
                        line.insert_text(tables.dearest_lord, word_start)
                        word_start += 15
                        word_end += 15
                        lower_case_rule()
                        dearest_lord_used = True
                        inserted = True
                full_stop = c2 == ord(".") or c3 == ord(".")
                sentence_or_paragraph = full_stop or (previous_line_blank and word_start < 20)
                if not inserted and sentence_or_paragraph:
                    r = random.random_below(100)
                    if r < 8:
                        line.insert_text(tables.my_brethren, word_start)
                        word_start += 13
                        word_end += 13
                        lower_case_rule()
                        inserted = True
                if not inserted and sentence_or_paragraph:
                    r = random.random_below(100)
                    if r < 9:
                        line.insert_text(tables.verily, word_start)
                        word_start += 8
                        word_end += 8
                        lower_case_rule()
                        inserted = True
                if not inserted and full_stop:
                    r = random.random_below(100)
                    if r < 9:
                        line.insert_text(tables.amen, word_start)
                        word_start += 7
                        word_end += 7
                        inserted = True
                if not inserted and sentence_or_paragraph:
                    r = random.random_below(100)
                    if r < 9:
                        line.insert_text(tables.praise_be, word_start)
                        word_start += 19
                        word_end += 19
                        inserted = True

                if previous_line_blank:
                    previous_line_blank = False
                word = truncated(
                    upper_case_text(line.copy_range(word_start, word_end - word_start)),
                    LINE_WIDTH)
                n = random.random_below(100)

                def replace_word(replacement):
                    capital = line.at(word_start) is not None and 65 <= line.at(word_start) <= 90
                    line.delete_range(word_start, word_end - word_start)
                    line.insert_text(replacement, word_start)
                    if capital:
                        line.set(word_start, upper_case_letter(line.at(word_start)))

                if word == tables.therefore_word and line.at(word_end) == ord(","):
                    if n < 70:
                        replace_word(tables.ergo if n < 30 else tables.thus)
                elif word == tables.you_word and n < 70:
                    if n < 40:
                        replace_word(tables.ye)
                else:
                    i = table.lookup(word, 236)
                    if i != 0:
                        replace_word(table.replacement(i))

                while word_start <= line.length() and is_word_character(line.at(word_start)):
                    word_start += 1
                word_end = word_start + 1

            if piece_number == 0:
                line_blank = is_blank_line(line.value())
            out.write(line.value())
        # The line's bookkeeping, once, after its last piece.
        previous_line_blank = line_blank
        dearest_lord_used = False
        out.end_line()

    r = random.random_below(100)
    if r < 50:
        out.end_line()
        out.end_line()
        out.write(tables.blessing)
        out.end_line()
        out.end_line()
    out.end_line()
    return bytes(out.data)


# ---------------------------------------------------------------- modern style

class ParagraphState:
    """What outlives a modern translation within one run of the program."""

    def __init__(self):
        self.open = False
        self.indent = 8


def expand_tabs(line):
    while True:
        p = line.find(bytes([TAB]))
        if p == 0:
            return
        n = 0
        while line.at(p + n) == TAB:
            n += 1
        line.delete_range(p, n)
        line.insert_text(bytes([BLANK]) * (8 * n), p)


def modern_phrase_pass(line, phrase_table, random):
    for ending, replacement in ((b"man", b"person"), (b"men", b"people")):
        p = line.find(ending)
        if (p > 1 and is_word_character(line.at(p - 1))
                and not is_word_character(line.at(p + len(ending)))):
            line.delete_range(p, len(ending))
            line.insert_text(replacement, p)
    for phrase, replacement in phrase_table:
        p = line.find(phrase)
        while p != 0:
            line.delete_range(p, len(phrase))
            line.insert_text(replacement, p)
            p = line.find(phrase)
    p = line.find(b"!")
    if p != 0:
        line.set(p, ord("."))
    p = line.find(b".")
    r = random.random_below(100)
    if r < 30 and p != 0:
        line.set(p, ord("?"))


SENTENCE_ENDERS = (TAB, ord("!"), ord("."), ord("?"))


def modern_word_scan(line, table, tables, random, previous_line_blank):
    word_start = 1
    word_end = word_start + 1
    while True:
        if word_start > line.length() or word_end > line.length():
            return
        while word_start <= line.length() and not is_word_character(line.at(word_start)):
            word_start += 1
        if word_start > line.length():
            return
        word_end = word_start + 1
        while word_end <= line.length() and is_word_character(line.at(word_end)):
            word_end += 1

        if line.at(word_start - 2) == ord(".") or line.at(word_start - 3) == ord("."):
            opener = None
            for number in range(3):
                if random.random_below(100) < 9:
                    opener = tables.openers[number]
                    break
            if opener is not None:
                line.insert_text(opener, word_start)
                word_start += len(opener)
                word_end += len(opener)
                first = line.at(word_start)
                after = line.at(word_start + 1)
                # An 'I' at the very end of the line keeps its capital too.
                if not (first == ord("I") and (after == BLANK or after is None)):
                    line.set(word_start, lower_case_letter(first))
            elif random.random_below(100) < 60:
                k = random.random_below(15) + 1
                hedge = tables.hedges[k - 1] + b"  "
                line.insert_text(hedge, word_start)
                word_start += len(hedge)
                word_end += len(hedge)

        word = upper_case_text(line.copy_range(word_start, word_end - word_start))
        r = table.lookup(word, 245)
        if r != 0:
            if word == b"I":
                p = word_start - 1
                while p >= 1 and line.at(p) in (TAB, BLANK):
                    p -= 1
                capital = p < 1 or line.at(p) in SENTENCE_ENDERS or previous_line_blank
            else:
                capital = 65 <= line.at(word_start) <= 90
            replacement = table.replacement(r)
            line.delete_range(word_start, word_end - word_start)
            line.insert_text(replacement, word_start)
            if capital:
                line.set(word_start, upper_case_letter(line.at(word_start)))
            word_start = word_start + len(replacement) - 1

        while word_start <= line.length() and is_word_character(line.at(word_start)):
            word_start += 1
        word_end = word_start + 1


def write_closing_remark(out, closing_remarks, random):
    out.end_line()
    k = random.random_below(4) + 1
    rest = closing_remarks[k - 1]
    while len(rest) > 0:
        if len(rest) <= CLOSING_REMARK_COLUMNS:
            piece = rest
            rest = b""
        else:
            i = 0
            for position in range(CLOSING_REMARK_COLUMNS, 0, -1):
                if rest[position - 1] == BLANK:
                    i = position
                    break
            if i == 0:
                # No blank to break at: cut at the column, nothing is dropped.
                piece = rest[:CLOSING_REMARK_COLUMNS]
                rest = rest[CLOSING_REMARK_COLUMNS:]
            else:
                piece = rest[:i - 1]
                rest = rest[i:]
        out.write(b" " * 8 + piece)
        out.end_line()
    out.end_line()


def modern_translate(data, tables, random, clock, paragraph, line_end=b"\r\n"):
    """One modern translation; clock is (hour, minute, second, hundredths)."""
    table = WordTable(245, MODERN_WORD_WIDTH, MODERN_WORD_WIDTH)
    for key, replacement in tables.modern_words:
        table.add_pair(key, replacement)
    caveats = [truncated(t, CAVEAT_WIDTH) for t in tables.caveats]
    phrase_table = [(truncated(p, MODERN_PHRASE_WIDTH), truncated(r, MODERN_PHRASE_WIDTH))
                    for p, r in tables.modern_phrases]
    closing_remarks = [truncated(t, CLOSING_REMARK_WIDTH) for t in tables.closing_remarks]
    previous_line_blank = False
    random.randomize_from_clock(*clock)
    table.upper_case_keys()

    out = Output(line_end)
    out.end_line()
    out.write(tables.disclaimer[0])
    out.end_line()
    out.write(tables.disclaimer[1])
    out.end_line()
    out.end_line()

    for pieces in read_lines(data):
        blank = None
        for piece_number, text in enumerate(pieces):
            line = Line(text)
            expand_tabs(line)
            if piece_number == 0 and not is_blank_line(line.value()):
                blanks = 0
                while line.at(blanks + 1) == BLANK:
                    blanks += 1
                paragraph.indent = 8 if blanks > 16 else blanks
            modern_phrase_pass(line, phrase_table, random)
            modern_word_scan(line, table, tables, random, previous_line_blank)
            if piece_number == 0:
                blank = is_blank_line(line.value())
                if blank and paragraph.open:
                    out.write(b" " * paragraph.indent)
                    out.write(caveats[random.random_below(61)])
                    out.end_line()
            out.write(line.value())
        # The line's bookkeeping, once, after its last piece.
        previous_line_blank = blank
        paragraph.open = not blank
        out.end_line()

    write_closing_remark(out, closing_remarks, random)
    return bytes(out.data)


# ---------------------------------------------------------------- command line

def parse_clock(text):
    hours, minutes, rest = text.split(":")
    seconds, hundredths = rest.split(".")
    return int(hours), int(minutes), int(seconds), int(hundredths)


def main(argv):
    if len(argv) < 3 or argv[2] not in ("old", "modern"):
        sys.stderr.write(__doc__)
        return 2
    tables = load_tables(argv[1])
    style = argv[2]
    seed = 0
    clock = (0, 0, 0, 0)
    files = []
    args = argv[3:]
    i = 0
    while i < len(args):
        if args[i] == "--seed":
            seed = int(args[i + 1])
            i += 2
        elif args[i] == "--clock":
            clock = parse_clock(args[i + 1])
            i += 2
        else:
            files.append(args[i])
            i += 1
    random = RandomSource(seed)
    paragraph = ParagraphState()
    for name in files:
        with open(name, "rb") as f:
            data = f.read()
        if style == "old":
            result = old_translate(data, tables, random)
        else:
            result = modern_translate(data, tables, random, clock, paragraph)
        sys.stdout.buffer.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
