# SPDX-License-Identifier: MIT
# bash completion for veskrename-cli: options, the values of --case, --sort, --format and
# --digits, the saved presets' names after --preset and --delete-preset, folders after -d and
# --folder, files elsewhere. Needs nothing from the
# bash-completion package, which loads it from share/bash-completion/completions.

_veskrename_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--case=up" into "--case", "=" and "up".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $word == -- ]]; then
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
        fi
    done

    local values=
    case $prev in
        -d | --folder)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return
            ;;
        --case) values='unchanged upper lower first words ext-lower ext-upper' ;;
        --preset | --delete-preset)
            # The names as the program lists them, one per line; after --preset an exported
            # preset's file too.
            local IFS=$'\n'
            mapfile -t COMPREPLY < <(compgen -W "$(veskrename-cli --list-presets 2>/dev/null)" -- "$cur")
            if [[ $prev == --preset ]]; then
                mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -X '!*.json' -- "$cur"; compgen -d -- "$cur")
            fi
            return
            ;;
        --names-from)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --save-preset)
            COMPREPLY=()
            return
            ;;
        --sort) values='name ext size date folder' ;;
        --format) values='text tsv json' ;;
        --digits) values='1 2 3 4 5 6 7 8 9 10' ;;
        --name-mask | --ext-mask | --find | --replace | --counter-start | --counter-step)
            COMPREPLY=()
            return
            ;;
    esac
    if [[ -n $values ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
        return
    fi

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-0 --null -d --folder --name-mask --ext-mask
            --find --replace --regex --match-case --once --keep-ext --case --counter-start
            --counter-step --digits --preset --save-preset --list-presets --delete-preset
            --names-from --edit --sort --desc --format --apply --yes --undo --discard-undo -h --help
            -V --version --' -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _veskrename_cli veskrename-cli
