#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the Python module adds to one call: the 60-character sentence of
bench/library_bench.cpp through Session.translate, against the same translation through
the C interface called from C (timed by the library's own benchmark program is the C++
figure; here the C call is timed through ctypes with the arguments prepared once).

    PYTHONPATH=python VERBALIX_LIBRARY=build/release/library/libverbalix.so.2 \
        python3 bench/python_overhead.py [CALLS]
"""

import ctypes
import statistics
import sys
import time

import verbalix

SENTENCE = "It was late and you have a bald friend, I think, who is old."
assert len(SENTENCE) == 60
CALLS = int(sys.argv[1]) if len(sys.argv) > 1 else 20000


def per_call(function, repeats=7):
    """Median over repeats of the mean time of one call, in microseconds."""
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        for _ in range(CALLS):
            function()
        times.append((time.perf_counter() - start) / CALLS * 1e6)
    return statistics.median(times)


lib = verbalix._lib
session = verbalix.Session(seed=1)
data = SENTENCE.encode()
options = verbalix._options(False, (12, 34, 56, 78))
out = ctypes.c_void_p()
size = ctypes.c_size_t()
handle = session._handle
options_ref, out_ref, size_ref = ctypes.byref(options), ctypes.byref(out), ctypes.byref(size)


def raw_c_call():
    lib.vx_translate(handle, 0, data, 60, options_ref, out_ref, size_ref)
    lib.vx_free(out)


def module_call():
    session.translate("old", SENTENCE, clock=(12, 34, 56, 78))


def module_bytes_call():
    session.translate("old", data, clock=(12, 34, 56, 78))


def trivial_call():
    lib.vx_strerror(0)


raw = per_call(raw_c_call)
module = per_call(module_call)
module_bytes = per_call(module_bytes_call)
trivial = per_call(trivial_call)
print("one ctypes call of vx_strerror:              %6.2f us" % trivial)
print("vx_translate + vx_free through bare ctypes:  %6.2f us" % raw)
print("Session.translate, str in and out:           %6.2f us  (+%.2f)" % (module, module - raw))
print("Session.translate, bytes in and out:         %6.2f us  (+%.2f)" % (module_bytes, module_bytes - raw))
