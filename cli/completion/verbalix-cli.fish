# SPDX-License-Identifier: MIT
# fish completion of verbalix-cli: the style first, then options and files. --seed and
# --clock take a value; -o takes a file name; --color=WHEN offers its three words.

set -l styles old modern
complete -c verbalix-cli -f -n "not __fish_seen_subcommand_from $styles" -a old -d 'Old-fashioned English'
complete -c verbalix-cli -f -n "not __fish_seen_subcommand_from $styles" -a modern -d 'Modern, euphemistic English'
complete -c verbalix-cli -F -n "__fish_seen_subcommand_from $styles"
complete -c verbalix-cli -l seed -x -d 'Random state at program start (0 to 4294967295)'
complete -c verbalix-cli -l clock -x -d 'Time of day each modern translation seeds from (HH:MM:SS.CC)'
complete -c verbalix-cli -l lf -d 'End output lines with LF instead of CR LF'
complete -c verbalix-cli -l view -d 'Open each translation in the first viewer that can be started'
complete -c verbalix-cli -l color -f -a 'auto always never' -d 'Colour the changes of a translation to standard output'
complete -c verbalix-cli -s o -l output -r -F -d 'Write the translation of the one FILE to OUT'
complete -c verbalix-cli -s h -l help -d 'Print a summary of the usage and exit'
complete -c verbalix-cli -l version -d 'Print the version and exit'
