# SPDX-License-Identifier: MIT
"""The Verbalix joke translator, over libverbalix's C interface.

    >>> import verbalix
    >>> session = verbalix.Session(seed=0)
    >>> text = session.translate("old", "It was late.")

A Session is one run of verbalix-cli: its random state (seeded as --seed) and the modern
style's paragraph state carry over from one translation to the next. A failure raises
verbalix.Error with the documented message. Sessions share nothing; a session used by
several threads needs the caller's lock.
"""

import ctypes
import ctypes.util
import operator
import os

__all__ = ["Session", "Error", "STYLES"]

# The style names, as verbalix-cli takes them, and their C values.
STYLES = {"old": 0, "modern": 1}

_LF = 1
_FIXED_CLOCK = 2

# The fields of a fixed clock and the largest value of each.
_CLOCK_FIELDS = (("hour", 23), ("minute", 59), ("second", 59), ("hundredths", 99))


class _Options(ctypes.Structure):
    _fields_ = [
        ("flags", ctypes.c_uint),
        ("hour", ctypes.c_int),
        ("minute", ctypes.c_int),
        ("second", ctypes.c_int),
        ("hundredths", ctypes.c_int),
    ]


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
    try:
        return memoryview(text).tobytes()
    except TypeError:
        raise TypeError("text must be str or a bytes-like object, not %s"
                        % type(text).__name__) from None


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

    def close(self):
        """Ends the session; using it afterwards raises ValueError."""
        if self._handle:
            _lib.vx_session_free(self._handle)
            self._handle = None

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

    def translate(self, style, text, lf=False, clock=None):
        """The translation of text ("old" or "modern"), as verbalix-cli writes it.

        text may be bytes or another bytes-like object (bytes come back) or str (str
        comes back; UTF-8, with bytes that are not UTF-8 kept as surrogate escapes);
        anything else raises TypeError. lf: LF line ends instead of CR LF. clock: (hour,
        minute, second, hundredths) for the modern reseed instead of now; a field that is
        no int raises TypeError, one out of its range ValueError.
        """
        # Kept short: this is the call a program makes for every text.
        handle = self._handle
        if not handle:
            self._live()
        number = STYLES.get(style) if isinstance(style, str) else None
        if number is None:
            _style(style)
        as_str = isinstance(text, str)
        if as_str:
            data = text.encode("utf-8", "surrogateescape")
        else:
            data = text if type(text) is bytes else _bytes_like(text)
        options = None if not lf and clock is None else self._options_for(lf, clock)
        status = _translate(handle, number, data, len(data), options, self._out_ref,
                            self._size_ref)
        if status != 0:
            self._check(status)
        out = self._out
        try:
            result = _string_at(out, self._size.value)
        finally:
            _free(out)
        return result.decode("utf-8", "surrogateescape") if as_str else result

    def translate_file(self, style, path, output=None, lf=False, clock=None):
        """A file job, as verbalix-cli FILE: the path of the file written.

        The translation goes into OLDSTYLE.TMP or MODERN.TMP beside path, or into output.
        """
        handle = self._live()
        out = ctypes.c_void_p()
        options = _options(lf, clock)
        self._check(_lib.vx_translate_file(
            handle, _style(style), _path(path), None if output is None else _path(output),
            ctypes.byref(options), ctypes.byref(out)))
        try:
            written = ctypes.string_at(out)
        finally:
            _lib.vx_free(out)
        return os.fsdecode(written)
