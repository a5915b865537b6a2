# Sourced by scripts/build, start, demo, test, test-sanitize (and .ci/test-as-user, for the paths
# alone): a folder whose path the build cannot take is named at once, before anything is
# installed, configured or built. CMake ends a list at ";" (and leaves a stray folder beside the
# tree), refuses "#", "<" and ">" in the rules it writes, turns "\" into "/", and cannot configure
# a tree whose path holds '"', "[", "]" or "|"; it writes "$" into Ninja's rules as it is (where
# Ninja reads a variable, so that a build never ends up to date), and a tab or a line break as it
# is into dependency files or rules, which end a path there. Qt's AUTOGEN reads paths as UTF-8 and
# fails on a name in another encoding (a folder named in Latin-1). Everything else builds: blanks,
# letters beyond ASCII, "&", "'", ",", ":", "^", "`" and the like. The folders are judged where
# they really lie (a link's own name is not what the build sees).

# folder_absolute PATH: sets absolute to the real path of the folder that CMake takes PATH for: a
# relative one from the working folder as the system reaches it, "." and ".." taken out without
# following links; then where the links on the way lead. The scripts hand CMake that path, so that
# the check, the lock and the build see one folder by one path, whichever road reached it (a tree
# through a link after one by its own path would otherwise configure anew and rebuild).
folder_absolute()
{
    local path=$1 rest part real kept=()
    if [[ $path != /* ]]; then
        # (a name may end with a line break, which a command substitution drops)
        rest=$(pwd -P && echo /)
        path=${rest%$'\n/'}/$path
    fi
    rest=$path/
    while [ -n "$rest" ]; do
        part=${rest%%/*}
        rest=${rest#*/}
        case $part in
            "" | .) ;;
            ..) [ "${#kept[@]}" -eq 0 ] || unset 'kept[-1]' ;;
            *) kept+=("$part") ;;
        esac
    done
    absolute=""
    for part in "${kept[@]}"; do
        absolute+=/$part
    done
    absolute=${absolute:-/}
    # (the part that does not exist yet as it is named)
    if real=$(realpath -m -- "$absolute" 2> /dev/null && echo /); then
        absolute=${real%$'\n/'}
    fi
}

# folder_tree SCRIPT: sets top to the real path of the tree whose scripts/ or .ci/ folder holds
# SCRIPT (no cd: it would follow CDPATH).
folder_tree()
{
    folder_absolute "$(dirname -- "$1")/.."
    top=$absolute
}

# folder_check PROGRAM TREE BUILD_FOLDER: when the path of either holds a character the build
# cannot take, or a byte that is not UTF-8, says so on standard error, naming the path and each
# such character, and what to do, and returns 1.
folder_check()
{
    local program=$1 path c found bad=0 encoding=""
    for path in "$2" "$3"; do
        found=()
        for c in '#' ';' '"' '\' '[' ']' '|' '<' '>' '$'; do
            [[ $path != *"$c"* ]] || found+=("\"$c\"")
        done
        [[ $path != *[[:cntrl:]]* ]] || found+=("a control character")
        if ! printf '%s' "$path" | iconv -f UTF-8 -t UTF-8 > /dev/null 2>&1; then
            found+=("a byte that is not UTF-8")
            encoding=1
        fi
        [ "${#found[@]}" -eq 0 ] && continue
        echo "$program: the path \"$path\" holds ${found[*]}, which the build cannot take." >&2
        bad=1
    done
    [ "$bad" -eq 0 ] && return 0
    echo "$program: clone the tree into, and build in, folders whose paths hold none of" \
        "# ; \" \\ [ ] | < > \$ and no control character (a line break, a tab)," \
        "with names in UTF-8." >&2
    [ -z "$encoding" ] ||
        echo "$program: a name that is not UTF-8 was given in another encoding (such as" \
            "Latin-1): rename that folder." >&2
    return 1
}
