# SPDX-License-Identifier: MIT
# bash completion of verbalix-cli: the style first, then options and files. --seed and
# --clock take a value, for which nothing is offered; -o takes a file name; --color takes
# WHEN only after an equals sign.

_verbalix_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--seed=5" comes as the words "--seed", "=", "5".
    local equals=
    if [[ $cur == = ]]; then
        cur=
        equals=1
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
        equals=1
    fi
    COMPREPLY=()

    if [[ $prev == --color && -n $equals ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'auto always never' -- "$cur")
        return
    fi
    case $prev in
        --seed | --clock) return ;;
        -o | --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--seed --clock --lf --view --color -o --output
            --help --version' -- "$cur")
        return
    fi

    # The style is the first word that is neither an option nor an option's value.
    local i style=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --seed | --clock | -o | --output)
                [[ ${COMP_WORDS[i + 1]-} == = ]] && ((i++))
                ((i++))
                ;;
            --color) [[ ${COMP_WORDS[i + 1]-} == = ]] && ((i += 2)) ;;
            -*) ;;
            *)
                style=${COMP_WORDS[i]}
                break
                ;;
        esac
    done
    if [[ -z $style ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'old modern' -- "$cur")
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -F _verbalix_cli verbalix-cli
