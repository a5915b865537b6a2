# Sourced by scripts/build, start, demo, test and test-sanitize: a folder whose path the build
# cannot take is named at once, before anything is installed, configured or built. CMake ends a
# list at ";" (and leaves a stray folder beside the tree), refuses "#", "<" and ">" in the rules it
# writes, turns "\" into "/", and cannot configure a tree whose path holds '"', "[", "]" or "|";
# it writes "$" into Ninja's rules as it is (where Ninja reads a variable, so that a build never
# ends up to date), and a tab or a line break as it is into dependency files or rules, which end a
# path there. Everything else builds: blanks, letters beyond ASCII, "&", "'", ",", ":", "^", "`"
# and the like.

# folder_check PROGRAM TREE BUILD_FOLDER: when the path of either holds a character the build
# cannot take, says so on standard error, naming the path and each such character, and returns 1.
folder_check()
{
    local program=$1 path c found bad=0
    for path in "$2" "$3"; do
        found=()
        for c in '#' ';' '"' '\' '[' ']' '|' '<' '>' '$'; do
            [[ $path != *"$c"* ]] || found+=("\"$c\"")
        done
        [[ $path != *[[:cntrl:]]* ]] || found+=("a control character")
        [ "${#found[@]}" -eq 0 ] && continue
        echo "$program: the path \"$path\" holds ${found[*]}, which the build cannot take." >&2
        bad=1
    done
    [ "$bad" -eq 0 ] && return 0
    echo "$program: clone the tree into, and build in, folders whose paths hold none of" \
        "# ; \" \\ [ ] | < > \$ and no control character (a line break, a tab)." >&2
    return 1
}
