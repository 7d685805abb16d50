#!/bin/sh
# The rooms of src/ point one way: each includes only headers of the rooms
# below it (docs/architecture.md). Prints every include that points up.
src=${1:?the src folder}
status=0
check() {
    room=$1
    shift
    for above in "$@"; do
        if grep -rn "#include \"$above/" "$src/$room"; then
            status=1
        fi
    done
}
check platform state launch setup manual app
check state launch setup manual app
check launch setup manual app
check setup launch manual app
check manual state launch setup app
[ "$status" -eq 0 ] && echo "every room includes only the rooms below it"
exit "$status"
