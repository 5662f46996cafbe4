# bash completion for drovane-cli
_drovane_cli() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        -o | --output)
            _filedir
            return
            ;;
        -j | --jobs | --retry | --per-host | --rate | --connect-timeout | --max-time | --column)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--json --csv --column --jobs --per-host --rate --connect-timeout --max-time
            --retry --output --resume --no-progress --fetch-repeats --find-links --with-code --help --version -j -o' -- "$cur"))
        return
    fi

    local word
    for word in "${words[@]:1:cword-1}"; do
        [[ $word == s2l || $word == l2s ]] && return
    done
    COMPREPLY=($(compgen -W 's2l l2s -' -- "$cur"))
} &&
    complete -F _drovane_cli drovane-cli
