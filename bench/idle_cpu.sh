#!/usr/bin/env bash
# The CPU the real programs use under Xvfb, as a share of one core (user + system clock ticks of
# the process, as the kernel accounts them), each after 2 s to start:
#   - vumo with nothing happening (a human to move) over <seconds> s: an idle program stays under
#     1 %, and the script fails when it does not;
#   - vumo between two computers on 24 by 24 (vumo_play) over <play seconds> s;
#   - kestavor's last wave kept in play (kestavor_play) over <play seconds> s.
# For the busy ones the X server's share is given too: what a program presents costs it there.
#   bench/idle_cpu.sh [path/to/vumo] [seconds] [play seconds]
# vumo_play and kestavor_play are looked for beside vumo; a missing one is skipped with a note.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vumo="${1:-$root/build/bin/vumo}"
seconds="${2:-10}"
play_seconds="${3:-20}"
[ -x "$vumo" ] || { echo "no vumo at $vumo (build first)" >&2; exit 2; }
bin="$(dirname "$vumo")"
hz="$(getconf CLK_TCK)"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs a program on its own X server (1280 by 1024, where vumo's default window holds a board of
# 800 by 680) and prints "<program ticks> <server ticks>" used over the span.
measure() {
    local program="$1" span="$2" display_file xvfb display pid p0 p1 x0 x1
    display_file="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    display=":$(head -n 1 "$display_file")"
    rm -f "$display_file"
    (cd "$(dirname "$program")" && DISPLAY="$display" exec "$program" >/dev/null 2>&1) &
    pid=$!
    sleep 2
    p0=$(ticks "$pid")
    x0=$(ticks "$xvfb")
    sleep "$span"
    p1=$(ticks "$pid")
    x1=$(ticks "$xvfb")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    echo "$((p1 - p0)) $((x1 - x0))"
}

# "<what> for <s> s: <cpu> s CPU = <share> % of one core", and the server's share when asked.
share() {
    awk -v what="$1" -v t="$2" -v p="$3" -v x="${4:-}" -v hz="$hz" 'BEGIN {
        printf "%s for %d s: %.2f s CPU = %.2f %% of one core", what, t, p / hz, 100 * p / hz / t;
        if (x != "")
            printf " (X server: %.2f %% of one core)", 100 * x / hz / t;
        printf "\n";
    }'
}

read -r idle _ < <(measure "$vumo" "$seconds")
share "vumo idle" "$seconds" "$idle"

for play in vumo_play kestavor_play; do
    if [ -x "$bin/$play" ]; then
        read -r program server < <(measure "$bin/$play" "$play_seconds")
        case "$play" in
        vumo_play) what="vumo computer against computer, 24 by 24" ;;
        *) what="kestavor last wave" ;;
        esac
        share "$what" "$play_seconds" "$program" "$server"
    else
        echo "no $play in $bin: skipped"
    fi
done

awk -v p="$idle" -v hz="$hz" -v t="$seconds" 'BEGIN { exit (100 * p / hz / t < 1.0) ? 0 : 1 }'
