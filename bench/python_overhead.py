#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the Python module adds to one call: the 60-character sentence of
bench/library_bench.cpp through Session.translate, against the same translation through
the C interface called through bare ctypes with every argument prepared once (the C++
figure comes from bench/library_bench.cpp).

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


def per_call(functions, repeats=9):
    """For each function the median over repeats of the mean processor time of one call,
    in microseconds; the functions take turns, so that a busy machine slows all alike."""
    times = [[] for _ in functions]
    for _ in range(repeats):
        for function, samples in zip(functions, times):
            start = time.process_time()
            for _ in range(CALLS):
                function()
            samples.append((time.process_time() - start) / CALLS * 1e6)
    return [statistics.median(samples) for samples in times]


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
    session.translate("old", SENTENCE)


def module_bytes_call():
    session.translate("old", data)


def module_clock_call():
    session.translate("old", SENTENCE, clock=(12, 34, 56, 78))


def raw_default_call():
    lib.vx_translate(handle, 0, data, 60, None, out_ref, size_ref)
    lib.vx_free(out)


def trivial_call():
    lib.vx_strerror(0)


trivial, raw, raw_default, module, module_bytes, module_clock = per_call(
    [trivial_call, raw_c_call, raw_default_call, module_call, module_bytes_call,
     module_clock_call])
print("one ctypes call of vx_strerror:                     %6.2f us" % trivial)
print("bare ctypes vx_translate + vx_free, default options: %6.2f us" % raw_default)
print("bare ctypes vx_translate + vx_free, fixed clock:     %6.2f us" % raw)
print("Session.translate, str:                              %6.2f us  (+%.2f)"
      % (module, module - raw_default))
print("Session.translate, bytes:                            %6.2f us  (+%.2f)"
      % (module_bytes, module_bytes - raw_default))
print("Session.translate, str, fixed clock:                 %6.2f us  (+%.2f)"
      % (module_clock, module_clock - raw))
