#!/bin/sh
# The rooms of src/ point one way: each includes only headers of the rooms
# below it (docs/architecture.md), so no two rooms include each other. The
# rooms that plan a launch and read and keep its files include no widget.
# Prints every include that points up or into a widget, and any circle
# the rooms' includes make.
src=${1:?the src folder}
status=0
# The rooms, lowest first: each may use those before it.
rooms="platform state mods plan kept launch setup manual app"
# Rooms that use no room but these, whatever their place in the order.
uses_only() {
    case $1 in
    setup) echo "platform state mods plan kept" ;;
    manual) echo "platform state mods plan" ;;
    *) echo "" ;;
    esac
}
for room in $rooms; do
    allowed=$(uses_only "$room")
    below=""
    for other in $rooms; do
        [ "$other" = "$room" ] && break
        below="$below $other"
    done
    [ -n "$allowed" ] && below=$allowed
    for other in $rooms; do
        [ "$other" = "$room" ] && continue
        case " $below " in *" $other "*) continue ;; esac
        if grep -rn "#include \"$other/" "$src/$room"; then
            status=1
        fi
    done
done
# No widget where a launch is planned or its files are read and kept.
for room in mods plan kept; do
    if grep -rnE '#include ("platform/widgets/|<Q(Widget|Dialog|Label|ComboBox|PushButton|MessageBox|Application|Action|Menu|LineEdit|ListWidget|CheckBox|ProgressDialog)>)' "$src/$room"; then
        status=1
    fi
done
# The rooms' includes as edges; tsort finds any circle among them.
edges=$(for room in $rooms; do
    grep -rhoE '#include "[a-z]+/' "$src/$room" | sed -E 's/#include "([a-z]+)\//\1/' |
        sort -u | while read -r other; do
            [ "$other" != "$room" ] && echo "$other $room"
        done
done)
if ! printf '%s\n' "$edges" | tsort >/dev/null 2>&1; then
    circle=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null | grep -v 'input contains a loop' |
        sed 's/^tsort: //' | tr '\n' ' ')
    echo "rooms that include each other, in a circle: $circle"
    status=1
fi
[ "$status" -eq 0 ] && echo "every room includes only the rooms below it, and no widget where it may not"
exit "$status"
