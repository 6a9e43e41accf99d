# SPDX-License-Identifier: MIT
"""The Python consumer: consumer.py INPUT EXPECTED, as consumer.cpp."""
import sys

import verbalix

with open(sys.argv[1], "rb") as f:
    text = f.read()
with open(sys.argv[2], "rb") as f:
    expected = f.read()
if verbalix.Session(seed=3).translate("old", text) != expected:
    sys.exit("consumer.py: the translation differs from " + sys.argv[2])
