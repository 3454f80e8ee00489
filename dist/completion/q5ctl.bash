# bash completion for q5ctl: its verbs, the service actions, each verb's options, port numbers
# and serial devices, and the values of the options that take one of a few.
#
# The verbs and options are read from q5ctl's own help ("q5ctl --help", "q5ctl VERB --help")
# once a shell, so that they follow the installed program. bash-completion loads this file from
# /usr/share/bash-completion/completions/q5ctl the first time q5ctl is completed.

# The first words of the lines of a help text's section ("Verbs:", "Actions:").
_q5ctl_section_words() {
    local section=$1 line in_section=
    while IFS= read -r line; do
        if [[ $line == "$section" ]]; then
            in_section=1
        elif [[ $in_section && -z $line ]]; then
            break
        elif [[ $in_section && $line =~ ^\ \ ([a-z]+) ]]; then
            printf '%s\n' "${BASH_REMATCH[1]}"
        fi
    done
}

# The options of a help text, one a line: "--trace", and "--port=" for one that takes a value.
_q5ctl_help_options() {
    local line
    while IFS= read -r line; do
        [[ $line =~ ^\ +(-[a-zA-Z],\ )?(--[a-z][a-z0-9-]*)(\ <[^>]*>)? ]] || continue
        local short=${BASH_REMATCH[1]%, } long=${BASH_REMATCH[2]} value=${BASH_REMATCH[3]:+=}
        [[ $short ]] && printf '%s%s\n' "$short" "$value"
        printf '%s%s\n' "$long" "$value"
    done
}

_q5ctl_verbs() { LC_ALL=C "$1" --help 2>/dev/null | _q5ctl_section_words "Verbs:"; }
_q5ctl_actions() { LC_ALL=C "$1" service --help 2>/dev/null | _q5ctl_section_words "Actions:"; }
_q5ctl_options() { LC_ALL=C "$@" --help 2>/dev/null | _q5ctl_help_options; }

# The output of "$@", run once a shell.
declare -gA _q5ctl_cache
_q5ctl_cached() {
    local key="$*"
    [[ ${_q5ctl_cache[$key]+set} ]] || _q5ctl_cache[$key]=$("$@")
    printf '%s\n' "${_q5ctl_cache[$key]}"
}

# Offers those of the words that start with the word being completed.
_q5ctl_offer() { mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur"); }

# Port numbers 1 to 16 and the serial devices present, stable names first; for "ports", whose
# --port adds a device to the port numbers it lists anyway, the devices only.
_q5ctl_ports() {
    local candidates=() pattern device
    [[ $1 == ports ]] || candidates=({1..16})
    for pattern in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/cu.*; do
        for device in $pattern; do
            [[ -e $device ]] && candidates+=("$device")
        done
    done
    _q5ctl_offer "${candidates[*]}"
    __ltrim_colon_completions "$cur"
}

# The extensions of the files an option of a verb reads or writes; empty for any file.
_q5ctl_file_pattern() {
    case "$1 $2" in
        *" --settings") echo 'ini' ;;
        *" --user-name-file") ;;
        *" --report" | "import -i" | "import --input") echo 'csv' ;;
        "export -o" | "export --output") echo '@(csv|pdf)' ;;
        "read "* | "write "* | "export "* | "import "*) echo 'tr19' ;;
        "restore "*) echo 'q5backup' ;;
        "service "*) echo 'r17' ;;
    esac
}

_q5ctl() {
    local cur prev words cword split
    _init_completion -s -n : || return

    local program=${words[0]}
    [[ $program == */* && -x $program ]] || program=q5ctl
    local verb=${words[1]}
    if ((cword == 1)); then
        _q5ctl_offer "$(_q5ctl_cached _q5ctl_verbs "$program") --help --version"
        return
    fi
    local help_words=("$verb")
    if [[ $verb == service ]]; then
        if ((cword == 2)); then
            _q5ctl_offer "$(_q5ctl_cached _q5ctl_actions "$program")"
            return
        fi
        help_words+=("${words[2]}")
    fi

    case $prev in
        --port) _q5ctl_ports "$verb"; return ;;
        --ports) _q5ctl_offer "all"; return ;;
        --lang) _q5ctl_offer "1 2 3"; return ;;
        --format) _q5ctl_offer "csv pdf"; return ;;
        --class) _q5ctl_offer "0 1 2 3"; return ;;
        --password | --new-password) _q5ctl_offer "-"; return ;;
        --backup-dir) _filedir -d; return ;;
    esac

    local options
    options=" $(_q5ctl_cached _q5ctl_options "$program" "${help_words[@]}" | tr '\n' ' ')"
    # Any other option that takes a value takes a file, or a name that no list holds.
    if [[ $options == *" $prev= "* ]]; then
        case $prev in
            --user | --user-names) ;;
            *) _filedir "$(_q5ctl_file_pattern "$verb" "$prev")" ;;
        esac
        return
    fi
    [[ $split == true ]] && return

    if [[ $cur == -* || ($verb != diff && -z $cur) ]]; then
        # Long options that take a value are offered with their "=", short ones without.
        local option offered=()
        for option in $options; do
            [[ $option == --* ]] && offered+=("$option") || offered+=("${option%=}")
        done
        _q5ctl_offer "${offered[*]}"
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    # The channel files, backups and CSV lists that diff compares.
    [[ $verb == diff ]] && _filedir '@(tr19|q5backup|csv)'
}
complete -F _q5ctl q5ctl
