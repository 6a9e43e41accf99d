# SPDX-License-Identifier: MIT
# Sourced by the bench scripts: the wall time of one run and the median of a column.

# Seconds that "$@" takes with stdin from $input and stdout to /dev/null.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" < "$input" > /dev/null
    end=$(date +%s%N)
    echo "scale=6; ($end - $start) / 1000000000" | bc
}
# The median of the numbers on stdin, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
