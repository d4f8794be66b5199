#!/bin/sh
# Runs Qt Test selections side by side, each in a process of its own through the wrapper, as ctest
# would run it alone, with Qt Test's limit per function at its program's limit. A selection
# "<function>:<group>/" runs every row of that group in its one process. Prints each one's output,
# exit code and time once all have ended; fails when any of them failed.
#   run_side_by_side.sh <wrapper> (<program> <selection> <limit s>)...
wrapper=$1
shift
runs=$(mktemp -d "${TMPDIR:-/tmp}/krd7-side-by-side.XXXXXX") || exit 1
n=0
while [ $# -ge 3 ]; do
    n=$((n + 1))
    printf '%s %s\n' "${1##*/}" "$2" > "$runs/$n.name"
    (
        program=$1
        selection=$2
        QTEST_FUNCTION_TIMEOUT=$(($3 * 1000))
        export QTEST_FUNCTION_TIMEOUT
        start=$(date +%s%N)
        case $selection in
        */)
            # the group's rows, as the program lists them: "<class> <function> <group>/<row>"
            function=${selection%%:*}
            group=${selection#*:}
            "$wrapper" "$program" -datatags 2> /dev/null | while read -r class name tag; do
                case $tag in "$group"*) [ "$name" = "$function" ] && printf '%s:%s\n' "$name" "$tag" ;; esac
            done > "$runs/$n.rows"
            set -f
            IFS='
'
            # shellcheck disable=SC2046
            set -- $(cat "$runs/$n.rows")
            unset IFS
            set +f
            if [ $# -eq 0 ]; then
                echo "no rows of $selection" > "$runs/$n.out"
                false
            else
                "$wrapper" "$program" "$@" > "$runs/$n.out" 2>&1
            fi
            ;;
        *)
            "$wrapper" "$program" "$selection" > "$runs/$n.out" 2>&1
            ;;
        esac
        echo $? > "$runs/$n.rc"
        echo $((($(date +%s%N) - start) / 1000000)) > "$runs/$n.ms"
    ) &
    shift 3
done
wait
failed=0
i=1
while [ $i -le $n ]; do
    rc=$(cat "$runs/$i.rc" 2>/dev/null || echo lost)
    echo "===== $(cat "$runs/$i.name"): exit $rc after $(cat "$runs/$i.ms" 2>/dev/null) ms"
    cat "$runs/$i.out"
    [ "$rc" = 0 ] || failed=$((failed + 1))
    i=$((i + 1))
done
echo "side by side: $((n - failed)) of $n passed"
rm -rf "$runs"
[ $failed -eq 0 ]
