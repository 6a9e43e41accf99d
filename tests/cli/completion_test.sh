#!/bin/bash
# SPDX-License-Identifier: MIT
# The shell completion of verbalix-cli, for real: bash through the function that its
# script registers, called as bash calls it (COMP_WORDS, COMP_CWORD) and answering with
# compgen; fish through `complete -C`; zsh by compinit binding the function from fpath.
#   completion_test.sh COMPLETION_DIR
# A shell that is missing is reported and skipped; when all are missing the exit is 77.
set -u
dir=$(cd "$1" && pwd)
status=0
shells=0

check() {  # name expected actual
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        printf 'FAIL: %s\n  expected: %q\n  got:      %q\n' "$1" "$2" "$3"
        status=1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch letter.txt lexicon.md
mkdir letters

# The words offered for the command line "$@", the last word being completed, sorted.
bash_complete() {
    bash --norc --noprofile -c '
        source "$1" || exit 1
        shift
        spec=$(complete -p verbalix-cli) || exit 1
        function=${spec#*-F }
        function=${function%% *}
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        "$function" verbalix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$dir/verbalix-cli.bash" "$@"
}

fish_complete() {
    fish --no-config -c "source '$dir/verbalix-cli.fish'; complete -C'$1'" | cut -f1 | sort
}

if command -v bash >/dev/null; then
    shells=$((shells + 1))
    check "bash: the style" "old" "$(bash_complete verbalix-cli o)"
    check "bash: both styles" $'modern\nold' "$(bash_complete verbalix-cli '')"
    check "bash: an option after the style" "--seed" "$(bash_complete verbalix-cli old --s)"
    check "bash: input files after the style" $'letter.txt\nletters' \
        "$(bash_complete verbalix-cli old let)"
    check "bash: files after options and their values" $'letter.txt\nletters' \
        "$(bash_complete verbalix-cli --seed 3 --lf old --clock 12:00:00.00 let)"
    check "bash: nothing for the value of --seed" "" "$(bash_complete verbalix-cli old --seed '')"
    check "bash: nothing for --clock=" "" "$(bash_complete verbalix-cli old --clock = '')"
    check "bash: a file for -o" $'letter.txt\nletters' "$(bash_complete verbalix-cli -o let)"
    check "bash: the style after an option" "modern" "$(bash_complete verbalix-cli --lf m)"
    check "bash: the values of --color=" $'always\nauto\nnever' \
        "$(bash_complete verbalix-cli old --color = '')"
    check "bash: --color=al" "always" "$(bash_complete verbalix-cli old --color = al)"
    check "bash: a file, not a value, after --color and a blank" $'letter.txt\nletters' \
        "$(bash_complete verbalix-cli old --color let)"
    check "bash: the style after --color=never" "old" \
        "$(bash_complete verbalix-cli --color = never o)"
else
    echo "skipped: bash is missing"
fi

if command -v fish >/dev/null; then
    shells=$((shells + 1))
    check "fish: the style" "old" "$(fish_complete 'verbalix-cli o')"
    check "fish: an option after the style" "--seed" "$(fish_complete 'verbalix-cli old --s')"
    check "fish: input files after the style" $'letter.txt\nletters/' \
        "$(fish_complete 'verbalix-cli old let')"
    check "fish: nothing for the value of --seed" "" "$(fish_complete 'verbalix-cli old --seed ')"
else
    echo "skipped: fish is missing"
fi

if command -v zsh >/dev/null; then
    shells=$((shells + 1))
    zsh -n "$dir/_verbalix-cli" || { echo "FAIL: zsh: the function does not parse"; status=1; }
    bound=$(HOME=$work zsh -f -c "fpath=('$dir' \$fpath); autoload -Uz compinit;
        compinit -u -D; print -r -- \${_comps[verbalix-cli]}")
    check "zsh: compinit binds the function" "_verbalix-cli" "$bound"
else
    echo "skipped: zsh is missing"
fi

((shells > 0)) || exit 77
exit $status
