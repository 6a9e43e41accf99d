# SPDX-License-Identifier: MIT
"""The Verbalix joke translator, over libverbalix's C interface.

    >>> import verbalix
    >>> session = verbalix.Session(seed=0)
    >>> text = session.translate("old", "It was late.")

A Session is one run of verbalix-cli: its random state (seeded as --seed) and the modern
style's paragraph state carry over from one translation to the next. A failure raises
verbalix.Error with the documented message. Sessions share nothing; a session runs one
call at a time, and a call while another runs (from another thread, or from a progress
callback) raises verbalix.Error "Invalid argument (session in use)".

Ctrl-C (KeyboardInterrupt, or whatever the program's SIGINT handler raises) cancels a
file job and the translation of a long text, also while it waits for a pipe or a FIFO,
and so does an exception raised by a progress callback. A cancelled translation leaves
the session as it was before the call, and removes the output file of a file job.
"""

import collections
import ctypes
import ctypes.util
import errno as _errno
import operator
import os
import signal
import threading

__all__ = ["Session", "Error", "Change", "STYLES"]

# The style names, as verbalix-cli takes them, and their C values.
STYLES = {"old": 0, "modern": 1}

_LF = 1
_FIXED_CLOCK = 2
_PROGRESS = 4
_SIZE_UNKNOWN = 2**64 - 1
_CANCELLED = 7

# Texts from this size on are translated with Ctrl-C armed; a shorter one is done within a
# few milliseconds, and the KeyboardInterrupt comes right after it.
_ARMED_FROM = 1 << 20

_PROGRESS_FN = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_uint64,
                                ctypes.c_uint64)

# The fields of a fixed clock and the largest value of each.
_CLOCK_FIELDS = (("hour", 23), ("minute", 59), ("second", 59), ("hundredths", 99))


class _Options(ctypes.Structure):
    _fields_ = [
        ("flags", ctypes.c_uint),
        ("hour", ctypes.c_int),
        ("minute", ctypes.c_int),
        ("second", ctypes.c_int),
        ("hundredths", ctypes.c_int),
        ("progress", _PROGRESS_FN),
        ("progress_context", ctypes.c_void_p),
    ]


class _Change(ctypes.Structure):
    _fields_ = [
        ("output_offset", ctypes.c_size_t),
        ("output_length", ctypes.c_size_t),
        ("input_offset", ctypes.c_size_t),
        ("input_length", ctypes.c_size_t),
        ("kind", ctypes.c_int),
    ]


# The kinds of change, in the order of their C values.
_CHANGE_KINDS = ("replaced", "insertedWord", "insertedLine")

Change = collections.namedtuple(
    "Change", "output_offset output_length input_offset input_length kind")
Change.__doc__ = """One span of the output that differs from the input.

output_offset and output_length place it in the output, input_offset and input_length place
the input it stands for (input_length 0 for an insertion, which stands before input_offset).
kind is "replaced" (a word, a phrase, a letter's case), "insertedWord" (an interjection, an
opener, a hedge) or "insertedLine" (the disclaimer, a caveat, the blessing, a closing
remark). Offsets count bytes for a bytes text and characters for a str text."""


def _load():
    # VERBALIX_LIBRARY names the library file to use instead of the installed one.
    name = os.environ.get("VERBALIX_LIBRARY") or "libverbalix.so.2"
    lib = ctypes.CDLL(name)
    session_p = ctypes.c_void_p
    lib.vx_session_new.argtypes = [ctypes.c_uint32]
    lib.vx_session_new.restype = session_p
    lib.vx_session_free.argtypes = [session_p]
    lib.vx_session_free.restype = None
    lib.vx_free.argtypes = [ctypes.c_void_p]
    lib.vx_free.restype = None
    lib.vx_translate.argtypes = [
        session_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t,
        ctypes.POINTER(_Options), ctypes.POINTER(ctypes.c_void_p),
        ctypes.POINTER(ctypes.c_size_t)]
    lib.vx_translate.restype = ctypes.c_int
    lib.vx_translate_with_changes.argtypes = [
        session_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t,
        ctypes.POINTER(_Options), ctypes.POINTER(ctypes.c_void_p),
        ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.POINTER(_Change)),
        ctypes.POINTER(ctypes.c_size_t)]
    lib.vx_translate_with_changes.restype = ctypes.c_int
    lib.vx_translate_file.argtypes = [
        session_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
        ctypes.POINTER(_Options), ctypes.POINTER(ctypes.c_void_p)]
    lib.vx_translate_file.restype = ctypes.c_int
    lib.vx_strerror.argtypes = [ctypes.c_int]
    lib.vx_strerror.restype = ctypes.c_char_p
    lib.vx_session_message.argtypes = [session_p]
    lib.vx_session_message.restype = ctypes.c_char_p
    lib.vx_session_errno.argtypes = [session_p]
    lib.vx_session_errno.restype = ctypes.c_int
    return lib


_lib = _load()
_translate = _lib.vx_translate
_free = _lib.vx_free
_string_at = ctypes.string_at


class Error(Exception):
    """A failed translation.

    str(error) is "PATH: MESSAGE (REASON)" as verbalix-cli prints it after its name;
    status is the C status number, text the documented message ("File not found"...),
    errno the operating system's reason or 0.
    """

    def __init__(self, status, text, message, errno):
        super().__init__(message or text)
        self.status = status
        self.text = text
        self.errno = errno


def _clock(clock):
    """clock as a tuple of four ints in their ranges: checked here, since ctypes would cut
    a large number down to its low bits (2**32 + 8 would be 8 o'clock)."""
    try:
        fields = tuple(clock)
    except TypeError:
        raise TypeError("clock must be (hour, minute, second, hundredths), not %r"
                        % (clock,)) from None
    if len(fields) != len(_CLOCK_FIELDS):
        raise ValueError("clock must be (hour, minute, second, hundredths), not %r"
                         % (clock,))
    checked = []
    for (name, largest), value in zip(_CLOCK_FIELDS, fields):
        try:
            number = operator.index(value)
        except TypeError:
            raise TypeError("clock %s must be an int, not %s"
                            % (name, type(value).__name__)) from None
        if not 0 <= number <= largest:
            raise ValueError("clock %s must be from 0 to %d, not %d" % (name, largest, number))
        checked.append(number)
    return tuple(checked)


def _bytes_like(text):
    # bytes(text) would make 5 into five NUL bytes and [72, 105] into b"Hi".
    if type(text) is bytes:
        return text
    try:
        return memoryview(text).tobytes()
    except TypeError:
        raise TypeError("text must be str or a bytes-like object, not %s"
                        % type(text).__name__) from None


def _character_offsets(data, offsets):
    """The character index in data.decode("utf-8", "surrogateescape") of each byte offset,
    for offsets in ascending order; every offset starts a character."""
    indexes = {}
    at = 0
    count = 0
    for offset in sorted(set(offsets)):
        count += len(data[at:offset].decode("utf-8", "surrogateescape"))
        at = offset
        indexes[offset] = count
    return indexes


def _options(lf, clock):
    options = _Options()
    if lf:
        options.flags |= _LF
    if clock is not None:
        hour, minute, second, hundredths = _clock(clock)
        options.flags |= _FIXED_CLOCK
        options.hour, options.minute = hour, minute
        options.second, options.hundredths = second, hundredths
    return options


class _Watch:
    """One translation's progress callback, and its Ctrl-C.

    While the translation runs, the program's SIGINT handler is called from here (so that
    what it raises cannot escape from a ctypes callback and be lost), and what it or the
    progress callback raises cancels the translation and is raised once it has returned.
    """

    def __init__(self, progress):
        self.progress = progress
        self.raised = None
        self.callback = _PROGRESS_FN(self._report)
        self._previous = None

    def _report(self, _context, done, total):
        if self.raised is None and self.progress is not None:
            try:
                self.progress(done, None if total == _SIZE_UNKNOWN else total)
            except BaseException as error:  # pylint: disable=broad-except
                self.raised = error
        return 0 if self.raised is not None else 1

    def _interrupted(self, signum, frame):
        try:
            self._previous(signum, frame)
        except BaseException as error:  # pylint: disable=broad-except
            if self.raised is None:
                self.raised = error

    def run(self, call, options):
        """call(options) with the progress callback and Ctrl-C armed; its status."""
        options.flags |= _PROGRESS
        options.progress = self.callback
        armed = False
        previous = signal.getsignal(signal.SIGINT)
        if callable(previous):
            self._previous = previous
            try:
                signal.signal(signal.SIGINT, self._interrupted)
                armed = True
            except ValueError:
                pass  # not the main thread: Python hands it no signal
        try:
            # A Ctrl-C that came before the call would not interrupt a wait within it.
            status = _CANCELLED if self.raised is not None else call(ctypes.byref(options))
        finally:
            if armed:
                signal.signal(signal.SIGINT, previous)
        if self.raised is not None:
            raise self.raised
        return status


def _style(style):
    try:
        return STYLES[style]
    except (KeyError, TypeError):
        raise ValueError("style must be 'old' or 'modern', not %r" % (style,)) from None


def _path(path):
    encoded = os.fsencode(path)
    # C would read the name only up to a NUL: another file.
    if b"\0" in encoded:
        raise ValueError("verbalix: a path must not contain a NUL character")
    return encoded


class Session:
    """One program run: Session(seed=0) starts with the random state seed."""

    _handle = None

    def __init__(self, seed=0):
        if not 0 <= seed <= 0xFFFFFFFF:
            raise ValueError("seed must be from 0 to 4294967295")
        # Held for each call: the out parameters below are the session's, so a second
        # call meanwhile (from another thread, or a progress callback) is refused here.
        self._busy = threading.Lock()
        self._handle = _lib.vx_session_new(seed)
        if not self._handle:
            raise MemoryError("verbalix: no memory for a session")
        # The out parameters of vx_translate, made once.
        self._out = ctypes.c_void_p()
        self._size = ctypes.c_size_t()
        self._out_ref = ctypes.byref(self._out)
        self._size_ref = ctypes.byref(self._size)
        self._options_key = None
        self._options_ref = None

    def _hold(self):
        if not self._busy.acquire(False):
            raise Error(6, "Invalid argument", "Invalid argument (session in use)",
                        _errno.EINVAL)

    def close(self):
        """Ends the session; using it afterwards raises ValueError."""
        if self._handle:
            self._hold()
            try:
                _lib.vx_session_free(self._handle)
                self._handle = None
            finally:
                self._busy.release()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()

    def _check(self, status):
        if status != 0:
            raise Error(status, _lib.vx_strerror(status).decode(),
                        _lib.vx_session_message(self._handle).decode(errors="replace"),
                        _lib.vx_session_errno(self._handle))

    def _live(self):
        if not self._handle:
            raise ValueError("verbalix: the session is closed")
        return self._handle

    def _options_for(self, lf, clock):
        # Most callers pass the same options every time: made once for them.
        key = (bool(lf), None if clock is None else _clock(clock))
        if key != self._options_key:
            self._options_ref = ctypes.byref(_options(lf, clock))
            self._options_key = key
        return self._options_ref

    def translate(self, style, text, lf=False, clock=None, progress=None):
        """The translation of text ("old" or "modern"), as verbalix-cli writes it.

        text may be bytes or another bytes-like object (bytes come back) or str (str
        comes back; UTF-8, with bytes that are not UTF-8 kept as surrogate escapes);
        anything else raises TypeError. lf: LF line ends instead of CR LF. clock: (hour,
        minute, second, hundredths) for the modern reseed instead of now; a field that is
        no int raises TypeError, one out of its range ValueError.
        progress: called as progress(done, total) after each 64 KiB of input read (total:
        the size of the input, or None when it is not known); an exception it raises
        cancels the translation and comes out of this call.
        """
        # Kept short: this is the call a program makes for every text.
        handle = self._handle
        if not handle:
            self._live()
        self._hold()
        try:
            return self._translate_held(handle, style, text, lf, clock, progress)
        finally:
            self._busy.release()

    def _translate_held(self, handle, style, text, lf, clock, progress):
        number = STYLES.get(style) if isinstance(style, str) else None
        if number is None:
            _style(style)
        as_str = isinstance(text, str)
        data = text.encode("utf-8", "surrogateescape") if as_str else _bytes_like(text)
        if progress is None and len(data) < _ARMED_FROM:
            options = None if not lf and clock is None else self._options_for(lf, clock)
            status = _translate(handle, number, data, len(data), options, self._out_ref,
                                self._size_ref)
        else:
            status = _Watch(progress).run(
                lambda options: _translate(handle, number, data, len(data), options,
                                           self._out_ref, self._size_ref),
                _options(lf, clock))
        if status != 0:
            self._check(status)
        out = self._out
        try:
            result = _string_at(out, self._size.value)
        finally:
            _free(out)
        return result.decode("utf-8", "surrogateescape") if as_str else result

    def translate_with_changes(self, style, text, lf=False, clock=None, progress=None):
        """(translation, changes): translate()'s result and a list of Change, sorted by
        output_offset and not overlapping. Outside the changes the translation holds the
        text as it was; finding them never changes the translation. progress as for
        translate.
        """
        handle = self._live()
        self._hold()
        try:
            return self._changes_held(handle, style, text, lf, clock, progress)
        finally:
            self._busy.release()

    def _changes_held(self, handle, style, text, lf, clock, progress):
        number = _style(style)
        as_str = isinstance(text, str)
        data = text.encode("utf-8", "surrogateescape") if as_str else _bytes_like(text)
        out = ctypes.c_void_p()
        size = ctypes.c_size_t()
        found = ctypes.POINTER(_Change)()
        count = ctypes.c_size_t()
        def call(options):
            return _lib.vx_translate_with_changes(
                handle, number, data, len(data), options, ctypes.byref(out), ctypes.byref(size),
                ctypes.byref(found), ctypes.byref(count))

        if progress is None and len(data) < _ARMED_FROM:
            self._check(call(ctypes.byref(_options(lf, clock))))
        else:
            self._check(_Watch(progress).run(call, _options(lf, clock)))
        try:
            result = _string_at(out, size.value)
            spans = [(c.output_offset, c.output_length, c.input_offset, c.input_length,
                      _CHANGE_KINDS[c.kind]) for c in found[:count.value]]
        finally:
            _free(out)
            _free(found)
        if not as_str:
            return result, [Change(*span) for span in spans]
        outputs = _character_offsets(
            result, [o for o, n, _, _, _ in spans] + [o + n for o, n, _, _, _ in spans])
        inputs = _character_offsets(
            data, [i for _, _, i, m, _ in spans] + [i + m for _, _, i, m, _ in spans])
        changes = [Change(outputs[o], outputs[o + n] - outputs[o], inputs[i],
                          inputs[i + m] - inputs[i], kind) for o, n, i, m, kind in spans]
        return result.decode("utf-8", "surrogateescape"), changes

    def translate_file(self, style, path, output=None, lf=False, clock=None, progress=None):
        """A file job, as verbalix-cli FILE: the path of the file written.

        The translation goes into OLDSTYLE.TMP or MODERN.TMP beside path, or into output.
        progress as for translate.
        """
        handle = self._live()
        self._hold()
        try:
            return self._file_held(handle, style, path, output, lf, clock, progress)
        finally:
            self._busy.release()

    def _file_held(self, handle, style, path, output, lf, clock, progress):
        out = ctypes.c_void_p()
        number, encoded = _style(style), _path(path)
        encoded_output = None if output is None else _path(output)
        # A file job may wait for a FIFO's writer or data: always armed.
        self._check(_Watch(progress).run(
            lambda options: _lib.vx_translate_file(handle, number, encoded, encoded_output,
                                                   options, ctypes.byref(out)),
            _options(lf, clock)))
        try:
            written = ctypes.string_at(out)
        finally:
            _lib.vx_free(out)
        return os.fsdecode(written)
