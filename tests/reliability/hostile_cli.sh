#!/bin/bash
# SPDX-License-Identifier: MIT
# Hostile inputs through the real verbalix-cli: binary and NUL bytes, a huge line and a
# million empty lines with the peak memory measured, devices, directories and FIFOs as
# FILE, odd and long names, outputs that are links or locked, immutable outputs, a
# reader that goes away, and two jobs on one output at once.
#   hostile_cli.sh VERBALIX_CLI RSS_LIMIT_KB
set -u

cli=${1:?usage: hostile_cli.sh VERBALIX_CLI RSS_LIMIT_KB}
rss_limit=${2:?usage: hostile_cli.sh VERBALIX_CLI RSS_LIMIT_KB}
case $cli in /*) ;; *) cli=$PWD/$cli ;; esac
# Enough for many 64 KiB buffers, small enough for a quick run in a sanitizer build.
stream_mib=16

tmp=$(mktemp -d /tmp/verbalix-hostile-XXXXXX)
cleanup() {
    chattr -i "$tmp/ro/OLDSTYLE.TMP" 2>/dev/null
    [ -n "${holder:-}" ] && kill "$holder" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
cd "$tmp" || exit 1

failures=0
pass() { echo "ok - $1"; }
fail() { echo "FAIL - $1: $2"; failures=$((failures + 1)); }

# Runs the program; its exit code, stdout and stderr land in $code, out and err.
run() {
    "$cli" "$@" >out 2>err
    code=$?
}

# CR and LF only as CR LF pairs: as many CRs as LFs as lines that end in CR LF.
crlf_only() {
    local crs lfs pairs
    crs=$(tr -cd '\r' <"$1" | wc -c)
    lfs=$(tr -cd '\n' <"$1" | wc -c)
    pairs=$(LC_ALL=C grep -a -c $'\r$' "$1")
    [ "$crs" -eq "$lfs" ] && [ "$lfs" -eq "$pairs" ]
}

# The translation of a file, as the filter gives it.
reference() { "$cli" old <"$1"; }

# A file job on $2 that must succeed, print $3 as the output path and write the same
# translation as the filter gives for the content.
expect_job() {
    local name=$1 input=$2 output=$3
    shift 3
    run old "$@"
    if [ "$code" -ne 0 ] || [ -s err ]; then
        fail "$name" "exit $code, stderr: $(cat err)"
    elif [ "$(cat out)" != "$output" ]; then
        fail "$name" "printed '$(cat out)', not '$output'"
    elif ! reference "$input" | cmp -s - "$output"; then
        fail "$name" "the output is not the translation of the input"
    else
        pass "$name"
    fi
}

# A job that must fail with exit 1 and exactly this message, leaving no output.
expect_refusal() {
    local name=$1 message=$2
    shift 2
    run old "$@"
    if [ "$code" -ne 1 ] || [ "$(cat err)" != "$message" ] || [ -s out ]; then
        fail "$name" "exit $code, stdout '$(cat out)', stderr '$(cat err)'"
    else
        pass "$name"
    fi
}

# Peak RSS in KiB of a filter run on the file $1.
peak_rss() {
    /usr/bin/time -f %M -o rss "$cli" old <"$1" >filtered 2>/dev/null || return 1
    tail -1 rss
}

sample=$'It was a cold night.\r\nYou have my word, sir!\nIs it so?\r\n'

# --- contents ----------------------------------------------------------------------------

cp /bin/true elf
run old elf
if [ "$code" -eq 0 ] && [ "$(cat out)" = OLDSTYLE.TMP ] && crlf_only OLDSTYLE.TMP; then
    pass "ELF executable is translated as bytes, with CR LF line ends only"
else
    fail "ELF executable" "exit $code, stderr: $(cat err)"
fi
rm -f OLDSTYLE.TMP

printf 'a\0b\r\n\0\0\r\nend\0' >nul.txt
run old nul.txt
nuls=$(tr -cd '\0' <OLDSTYLE.TMP | wc -c)
if [ "$code" -eq 0 ] && [ "$nuls" -eq 4 ] && crlf_only OLDSTYLE.TMP; then
    pass "NUL bytes pass through"
else
    fail "NUL bytes" "exit $code, $nuls NUL bytes in the output"
fi
rm -f OLDSTYLE.TMP

# --- memory stays flat ---------------------------------------------------------------------

head -c 1M /dev/zero | tr '\0' a >line-small
head -c "${stream_mib}M" /dev/zero | tr '\0' a >line-big
small=$(peak_rss line-small)
big=$(peak_rss line-big)
letters=$(tr -cd a <filtered | wc -c)
if [ -n "$small" ] && [ -n "$big" ] && [ "$big" -lt "$rss_limit" ] &&
    [ $((big - small)) -lt 1024 ] && [ "$letters" -ge $((stream_mib * 1048576)) ] &&
    crlf_only filtered; then
    pass "one ${stream_mib} MiB line without line ends: peak RSS $big KiB (1 MiB: $small KiB)"
else
    fail "one long line" "peak RSS ${big:-?} KiB (1 MiB: ${small:-?} KiB), $letters letters kept"
fi

head -c 1000000 /dev/zero | tr '\0' '\n' >empty-lines
million=$(peak_rss empty-lines)
line_ends=$(tr -cd '\n' <filtered | wc -c)
if [ -n "$million" ] && [ "$million" -lt "$rss_limit" ] && [ "$line_ends" -gt 1000000 ] &&
    crlf_only filtered; then
    pass "10^6 empty lines: peak RSS $million KiB, $line_ends line ends written"
else
    fail "10^6 empty lines" "peak RSS ${million:-?} KiB, $line_ends line ends"
fi
rm -f line-small line-big empty-lines filtered

# --- what FILE names -------------------------------------------------------------------------

for device in /dev/zero /dev/null /dev/urandom /dev/tty; do
    [ -e "$device" ] || continue
    expect_refusal "$device as FILE" "verbalix-cli: $device: File not found (No such device)" \
        "$device"
    expect_refusal "$device as FILE with -o -" \
        "verbalix-cli: $device: File not found (No such device)" -o - "$device"
done
[ -e /dev/OLDSTYLE.TMP ] && fail "devices" "an output was created in /dev"
mkdir adir
expect_refusal "a directory as FILE" "verbalix-cli: adir: File not found (Is a directory)" adir

mkdir fifo && mkfifo fifo/in && printf '%s' "$sample" >sample.txt
printf '%s' "$sample" >fifo/in &
writer=$!
expect_job "a FIFO is read as a stream" sample.txt fifo/OLDSTYLE.TMP fifo/in
kill "$writer" 2>/dev/null  # when the job never opened it
wait "$writer" 2>/dev/null

for name in 'with blanks.txt' "it's \"quoted\".txt" $'new\nline.txt' $'\xff\xfe invalid UTF-8.txt'; do
    mkdir -p "names/$name.d"
    printf '%s' "$sample" >"names/$name.d/$name"
    expect_job "the name '$name'" sample.txt "names/$name.d/OLDSTYLE.TMP" "names/$name.d/$name"
done
mkdir -p "dir with 'quotes\" and blanks"
printf '%s' "$sample" >"dir with 'quotes\" and blanks/-x.txt"
(cd "dir with 'quotes\" and blanks" && expect_job "a leading dash after --" ../sample.txt \
    OLDSTYLE.TMP -- -x.txt)
(cd "dir with 'quotes\" and blanks" && expect_job "a leading dash as ./-x.txt" ../sample.txt \
    ./OLDSTYLE.TMP ./-x.txt)

deep=deep
while [ ${#deep} -lt 3900 ]; do deep=$deep/$(printf '%0199d' 0); done
mkdir -p "$deep" && printf '%s' "$sample" >"$deep/letter.txt"
expect_job "a path of ${#deep} characters" sample.txt "$deep/OLDSTYLE.TMP" "$deep/letter.txt"
toolong=$deep/$(printf '%0199d' 0)/x.txt
expect_refusal "a path over the system's limit" \
    "verbalix-cli: $toolong: File not found (File name too long)" "$toolong"
rm -rf deep

# --- outputs that must not be written --------------------------------------------------------

mkdir links && printf '%s' "$sample" >links/letter.txt && echo precious >links/victim.txt
ln -s victim.txt links/OLDSTYLE.TMP
expect_refusal "output name a symlink to another file" \
    "verbalix-cli: links/OLDSTYLE.TMP: Cannot open output file (Too many levels of symbolic links)" \
    links/letter.txt
[ "$(cat links/victim.txt)" = precious ] || fail "symlinked output" "its target was changed"
rm links/OLDSTYLE.TMP && ln -s nowhere links/OLDSTYLE.TMP
expect_refusal "output name a dangling symlink" \
    "verbalix-cli: links/OLDSTYLE.TMP: Cannot open output file (Too many levels of symbolic links)" \
    links/letter.txt
[ -e links/nowhere ] && fail "dangling symlinked output" "its target was created"

mkdir hard && printf '%s' "$sample" >hard/letter.txt && ln hard/letter.txt hard/OLDSTYLE.TMP
expect_refusal "output a hard link of the input" \
    "verbalix-cli: hard/OLDSTYLE.TMP: Cannot open output file (Invalid argument)" \
    hard/letter.txt
expect_refusal "-o a hard link of the input" \
    "verbalix-cli: hard/OLDSTYLE.TMP: Cannot open output file (Invalid argument)" \
    -o hard/OLDSTYLE.TMP hard/letter.txt
cmp -s hard/letter.txt sample.txt || fail "hard-linked output" "the input was changed"
mkdir soft && printf '%s' "$sample" >soft/OLDSTYLE.TMP && ln -s OLDSTYLE.TMP soft/letter.txt
expect_refusal "input a symlink to the output" \
    "verbalix-cli: soft/OLDSTYLE.TMP: Cannot open output file (Invalid argument)" \
    soft/letter.txt
cmp -s soft/OLDSTYLE.TMP sample.txt || fail "symlinked input" "the input was changed"

mkdir ro && printf '%s' "$sample" >ro/letter.txt && echo "older translation" >ro/OLDSTYLE.TMP
if chattr +i ro/OLDSTYLE.TMP 2>/dev/null; then
    expect_refusal "an immutable output" \
        "verbalix-cli: ro/OLDSTYLE.TMP: Cannot open output file (Operation not permitted)" \
        ro/letter.txt
    chattr -i ro/OLDSTYLE.TMP
    [ "$(cat ro/OLDSTYLE.TMP)" = "older translation" ] || fail "immutable output" "changed"
else
    echo "skipped - an immutable output: chattr +i is not supported here"
fi

# --- a reader that goes away -----------------------------------------------------------------

for _ in $(seq 4000); do printf '%s' "$sample"; done >many-lines.txt
first=$("$cli" old <many-lines.txt 2>err | head -1; echo "status ${PIPESTATUS[0]}")
if [ "$first" = $'\r\nstatus 141' ] && [ ! -s err ]; then
    pass "a closed pipe ends the filter quietly (status 141), the first line whole"
else
    fail "closed pipe" "got '$first', stderr '$(cat err)'"
fi

# --- two jobs on one output ------------------------------------------------------------------

mkdir lock && mkfifo lock/in && printf '%s' "$sample" >lock/other.txt
"$cli" old lock/in >holder.out 2>holder.err &
holder=$!
exec 3>lock/in
printf 'It was a cold night.\r\n' >&3
held=no
for _ in $(seq 200); do
    if [ -e lock/OLDSTYLE.TMP ] && ! flock -n lock/OLDSTYLE.TMP true; then held=yes; break; fi
    sleep 0.05
done
if [ $held = yes ]; then
    expect_refusal "a second job on an output in use" \
        "verbalix-cli: lock/OLDSTYLE.TMP: Cannot open output file (Resource temporarily unavailable)" \
        lock/other.txt
    expect_refusal "a second job naming that output with -o" \
        "verbalix-cli: lock/OLDSTYLE.TMP: Cannot open output file (Resource temporarily unavailable)" \
        -o lock/OLDSTYLE.TMP lock/other.txt
else
    fail "two jobs" "the first job never held its output"
fi
printf 'You have my word, sir!\nIs it so?\r\n' >&3
exec 3>&-
wait "$holder"
status=$?
holder=
if [ $status -eq 0 ] && [ "$(cat holder.out)" = lock/OLDSTYLE.TMP ] &&
    reference sample.txt | cmp -s - lock/OLDSTYLE.TMP; then
    pass "the first job's output is whole and its own"
else
    fail "the first job" "exit $status, stderr $(cat holder.err)"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
