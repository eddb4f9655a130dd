# SPDX-License-Identifier: MIT
# bash completion for shotmount: its options, the values of --orientation and --background, the
# sizes of --list-sizes and the models, colours and variants of --list-models (so those of the
# user's own library), and file names for --export and --output.

# Takes a word as typed and sets REPLY to the text the shell will pass: quotes and backslashes
# removed. Done by hand, since evaluating the word would run whatever it holds.
_shotmount_dequote()
{
    local word=$1 quote="" char i
    REPLY=""
    for ((i = 0; i < ${#word}; i++)); do
        char=${word:i:1}
        if [[ $quote == "'" ]]; then
            [[ $char == "'" ]] && quote="" || REPLY+=$char
        elif [[ $char == '\' ]]; then
            ((i++))
            REPLY+=${word:i:1}
        elif [[ $quote == '"' ]]; then
            [[ $char == '"' ]] && quote="" || REPLY+=$char
        elif [[ $char == "'" || $char == '"' ]]; then
            quote=$char
        else
            REPLY+=$char
        fi
    done
}

# Offers the given names that start with what is typed, each once, quoted for the command line:
# inside the quote the user opened, or with backslashes.
_shotmount_offer()
{
    local name
    local -A offered=()
    _shotmount_dequote "$cur"
    COMPREPLY=()
    for name in "$@"; do
        [[ $name == "$REPLY"* && -z ${offered[$name]-} ]] || continue
        offered[$name]=1
        if [[ $cur == [\'\"]* ]]; then
            COMPREPLY+=("$name")
        else
            COMPREPLY+=("$(printf %q "$name")")
        fi
    done
}

# The models, or the colours (色) or variants (形態) of the model given so far, as --list-models
# lists them. A model given matches by its whole name first and by a part of it otherwise, letter
# case ignored, as the program matches it.
_shotmount_library_names()
{
    local program=$1 field=$2 model="" line values i
    local -a lines fields names chosen=() containing=()
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --model) ((i + 1 < cword)) && model=${words[i + 1]} ;;
            --model=*) model=${words[i]#--model=} ;;
        esac
    done
    _shotmount_dequote "$model"
    model=${REPLY,,}
    mapfile -t lines < <("$program" --list-models 2>/dev/null)

    for line in "${lines[@]}"; do
        IFS=$'\t' read -r -a fields <<<"$line"
        if [[ -z $model || ${fields[0],,} == "$model" ]]; then
            chosen+=("$line")
        elif [[ ${fields[0],,} == *"$model"* ]]; then
            containing+=("$line")
        fi
    done
    ((${#chosen[@]})) || chosen=("${containing[@]}")

    for line in "${chosen[@]}"; do
        IFS=$'\t' read -r -a fields <<<"$line"
        if [[ -z $field ]]; then
            names+=("${fields[0]}")
            continue
        fi
        for ((i = 1; i < ${#fields[@]}; i++)); do
            [[ ${fields[i]} == "$field: "* ]] || continue
            values=${fields[i]#"$field: "}
            [[ $values == - ]] && continue
            while [[ -n $values ]]; do
                names+=("${values%%, *}")
                [[ $values == *", "* ]] && values=${values#*, } || values=""
            done
        done
    done
    _shotmount_offer "${names[@]}"
}

_shotmount()
{
    local cur prev words cword split
    _init_completion -s -n : || return

    case $prev in
        --export)
            _filedir '@(png|jpg|jpeg)'
            return
            ;;
        --output)
            _filedir png
            return
            ;;
        --orientation)
            COMPREPLY=($(compgen -W 'portrait landscape' -- "$cur"))
            return
            ;;
        --size)
            COMPREPLY=($(compgen -W "$("$1" --list-sizes 2>/dev/null | cut -f1)" -- "$cur"))
            compopt -o nosort
            return
            ;;
        --model)
            _shotmount_library_names "$1" ""
            __ltrim_colon_completions "$cur"
            return
            ;;
        --color)
            _shotmount_library_names "$1" 色
            __ltrim_colon_completions "$cur"
            return
            ;;
        --variant)
            _shotmount_library_names "$1" 形態
            __ltrim_colon_completions "$cur"
            return
            ;;
        --background)
            COMPREPLY=($(compgen -W 'transparent gradient:' -- "$cur"))
            [[ ${COMPREPLY[*]} == gradient: ]] && compopt -o nospace
            __ltrim_colon_completions "$cur"
            return
            ;;
    esac
    $split && return

    COMPREPLY=($(compgen -W '--export --output --model --orientation --color --variant --size
        --fill --background --list-models --list-sizes --help' -- "$cur"))
} &&
    complete -F _shotmount shotmount
