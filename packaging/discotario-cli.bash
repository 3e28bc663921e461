# Bash completion for discotario-cli: commands, platforms, options and
# file names where a command expects a file.

_discotario_cli() {
    local cur prev words cword
    _init_completion -s || return

    local commands="platforms list show table export find csv import put delete snapshots restore
        scramble unscramble"
    local platforms="Dreamcast DVD PC Musica PSX Programas"

    # The folder options stand before the command.
    local i command="" argument=0 folder=.
    for ((i = 1; i < cword; i++)); do
        if [[ -z $command ]]; then
            case ${words[i]} in
                --data-dir)
                    ((i++))
                    folder=${words[i]}
                    ;;
                --data-dir=*) folder=${words[i]#--data-dir=} ;;
                --user-data) folder=${XDG_DATA_HOME:-$HOME/.local/share}/discotario ;;
                -*) ;;
                *) command=${words[i]} ;;
            esac
        elif [[ ${words[i]} == --@(cds|minutes|crack|format|others|replace) ]]; then
            ((i++))
        elif [[ ${words[i]} != -* ]]; then
            ((argument++))
        fi
    done

    if [[ -z $command ]]; then
        case $prev in
            --data-dir)
                _filedir -d
                return
                ;;
        esac
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--data-dir --user-data --help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    case $prev in
        --cds | --minutes | --crack | --format | --others | --replace)
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--help"
        [[ $command == put ]] && options+=" --cds --minutes --crack --format --others --replace --"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $command in
        list | show | table | csv | put | delete)
            ((argument == 0)) && COMPREPLY=($(compgen -W "$platforms" -- "$cur"))
            ;;
        export | import)
            if ((argument == 0)); then
                COMPREPLY=($(compgen -W "$platforms" -- "$cur"))
            elif ((argument == 1)); then
                [[ $command == export ]] && _filedir '@(htm|html)' || _filedir csv
            fi
            ;;
        restore)
            if ((argument == 0)); then
                # The copies in the data folder's "copias".
                COMPREPLY=($(cd "$folder/copias" 2>/dev/null && compgen -d -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$platforms" -- "$cur"))
            fi
            ;;
        scramble | unscramble)
            _filedir
            ;;
    esac
} &&
    complete -F _discotario_cli discotario-cli
