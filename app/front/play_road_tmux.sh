#!/usr/bin/env bash
# Plays the road of a new player through qv_play in a detached tmux session,
# as a person would: every step waits for a text on the screen and finds what
# to tap by its text. A wait ends as soon as what it looks for shows, and only
# the whole run's deadline fails one: a loaded machine is slower, not failed.
# Run once against the dev server inside qv_play with the keys, and once
# against a standalone qv_dev_server with the mouse (the keys only type the
# account, password and name).
#
#   play_road_tmux.sh QV_PLAY QV_DEV_SERVER WORK_DIR
set -u
PLAY=$1
DEV_SERVER=$2
WORK=$3
SOCKET="qvplay-$$-${RANDOM}"
export TERM=${TERM:-xterm}  # tmux wants one, even detached
export LANG=C.UTF-8         # a column is a character, as on the screen
MODE=keys
SCALE=${QV_PLAY_WAIT_SCALE:-1}   # slower builds (sanitisers) give a retry longer
DEADLINE=${QV_PLAY_DEADLINE:-280}  # the whole test, in seconds
POLL=0.2                         # how often a wait reads the screen again
SERVER_PID=""
rm -rf "$WORK" && mkdir -p "$WORK"

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  if [ -n "${SERVER_PID:-}" ]; then
    kill "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
  fi
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

screen() { tmux -L "$SOCKET" capture-pane -p -t play 2>/dev/null; }

fail() {
  echo "FAILED: $*"
  echo "---- the screen ----"
  screen
  echo "---- the end of the client's log ----"
  tail -n 30 "${DATA:-/nonexistent}/qv_play.log" 2>/dev/null
  exit 1
}

# Fails the test once the run is out of time, or qv_play has gone, while
# waiting for $1.
still_waiting() {
  (( SECONDS < DEADLINE )) || fail "out of time ($DEADLINE s) waiting for $1"
  tmux -L "$SOCKET" has-session -t play 2>/dev/null || fail "qv_play is gone while waiting for $1"
}

# Waits until the command $2... succeeds ($1 says what that is awaited).
await() {
  local what=$1
  shift
  until "$@"; do
    still_waiting "$what"
    sleep "$POLL"
  done
}

# Whether the command $3... comes to succeed within $2 seconds (times the
# scale): a wait that decides whether to try again, never a failure.
within() {
  local what=$1 limit=$(( $2 * SCALE )) start=$SECONDS
  shift 2
  until "$@"; do
    (( SECONDS - start < limit )) || return 1
    still_waiting "$what"
    sleep "$POLL"
  done
}

shows() { screen | grep -Eq -- "$1"; }

# Whether the screen comes to match the extended regex within $2 seconds.
seen() { within "/$1/" "$2" shows "$1"; }

# Waits until the screen matches the extended regex.
wait_for() { await "/$1/ on the screen" shows "$1"; }

# Whether the map's HUD is on top: the top title names the area the map line reads.
map_on_top() {
  local s area
  s=$(screen)
  area=$(printf '%s\n' "$s" | grep -m1 '^Area: ' | sed -E 's/^Area: (.*[^ ]) +at \(.*$/\1/')
  [ -n "$area" ] && [ "$(printf '%s\n' "$s" | grep -m1 '^== ')" = "== $area ==" ]
}

wait_for_map() { await "the map on top" map_on_top; }
map_off_top() { ! map_on_top; }

# The number of the first tappable whose text matches the regex.
number_of() {
  screen | grep -oE '\[[0-9]+\] [^][]*' | sed 's/ *$//' | grep -E -- "$1" | head -n 1 | sed -E 's/^\[([0-9]+)\].*/\1/'
}

keys() { tmux -L "$SOCKET" send-keys -t play "$@"; }

# A left click at a 1-based row and column of the screen, as a terminal
# reports it (SGR mouse: press, then release).
click_at() {
  tmux -L "$SOCKET" send-keys -t play -l $'\e'"[<0;$2;$1M"
  tmux -L "$SOCKET" send-keys -t play -l $'\e'"[<0;$2;$1m"
}

# Taps the tappable numbered $1: its number and Enter, or a click on it.
tap_number() {
  click_number "$1" || fail "tappable [$1] is not on the screen to click"
}

# The same, answering false when the number has left the screen (the screen
# moved on since it was read) instead of failing.
click_number() {
  if [ "$MODE" = keys ]; then
    keys "$1" Enter
    return 0
  fi
  local row=0 line before
  while IFS= read -r line; do
    row=$(( row + 1 ))
    case $line in *"[$1] "*)
      before=${line%%"[$1] "*}
      click_at "$row" $(( ${#before} + 2 ))
      return 0 ;;
    esac
  done < <(screen)
  return 1
}

# The 1-based screen row and column of a map cell showing $1 (a character):
# with $2 a number, on the row $2 rows from the trainer's, nearest his
# column; with $2 "mid", the one nearest the middle of all such cells (the
# heart of a portal); with "top" or "bottom", one on the highest or lowest
# row that shows it, nearest their middle column; with no $2, the one
# nearest him.
map_cell() {
  screen | awk -v ch="$1" -v dr="${2:-}" '
    {n++} /^Area: /{m=1; next} /^== /{m=0}
    m{rows[n]=$0; c=index($0,"@"); if(c){ar=n; ac=c}}
    END{
      k=0
      for (r in rows) {
        if (dr != "" && dr !~ /^(mid|top|bottom)$/ && r - ar != dr) continue
        line=rows[r]
        # the screen drops trailing blanks: past the end of a line is floor
        for (c=1; c<=length(line)+40; c++) if (substr(line,c,1)==ch || (ch==" " && substr(line,c,1)=="")) {
          k++; cr[k]=r+0; cc[k]=c; sr+=r; sc+=c
        }
      }
      if (!k) exit
      tr=ar; tc=ac
      if (dr == "mid") { tr=sr/k; tc=sc/k }
      if (dr == "top" || dr == "bottom") {
        tr=cr[1]; tc=sc/k
        for (i=1; i<=k; i++) if ((dr == "top") ? cr[i] < tr : cr[i] > tr) tr=cr[i]
      }
      best=""; bd=1e9
      for (i=1; i<=k; i++) {
        d=(cc[i]-tc)*(cc[i]-tc)+(cr[i]-tr)*(cr[i]-tr)*4
        if (d<bd) {bd=d; best=cr[i] " " cc[i]}
      }
      print best
    }'
}

# Where to click to go north without touching a wall or a door (a door
# leads into its building): "ROW COL" four rows up when the trainer's column
# and its two neighbours are open that far, else a sidestep along his row to
# the nearest column that is.
way_north() {
  screen | awk '
    {n++} /^Area: /{m=1; next} /^== /{m=0}
    m{rows[n]=$0; c=index($0,"@"); if(c){ar=n; ac=c}}
    function open(r, c) { ch=substr(rows[r],c,1); return ch==" " || ch=="" || ch=="\"" || ch=="@" }
    function clear(c,   r, d) {
      for (r=ar-4; r<=ar; r++) for (d=-1; d<=1; d++) if (!(r in rows) || !open(r, c+d)) return 0
      return 1
    }
    END{
      if (!ar) exit
      for (k=0; k<30; k++) for (s=-1; s<=1; s+=2) {
        c=ac+s*k
        if (c<2 || !clear(c)) continue
        if (k==0) { print ar-4, c; exit }
        for (i=ac; i!=c; i+=s) if (!open(ar,i+s)) break
        if (i==c) { print ar, c; exit }
      }
    }'
}

# Whether a position read as "at (x, z)" lies in a building's room, which a
# town map keeps beyond -150 on both axes.
inside() {
  awk -v at="$1" 'BEGIN{gsub(/[^-0-9.,]/, "", at); split(at, p, ","); exit !(p[1] < -150 && p[2] < -150)}'
}

has_tappable() { [ -n "$(number_of "$1")" ]; }

# Taps the first tappable whose text (as "[n] text") matches, once one shows.
tap() {
  await "a tappable /$1/" has_tappable "$1"
  tap_number "$(number_of "$1")"
}

# Walks the trainer to a map cell ("ROW COL" from map_cell) by a click.
walk_to() {
  [ -n "$1" ] || return 0
  click_at $1
}

# Closes what opened by itself over the town's map (an offer, a notice).
clear_map() {
  local n
  for _ in 1 2 3 4 5; do
    map_on_top && return 0
    n=$(number_of '^\[[0-9]+\] Close$')
    [ -n "$n" ] || return 0
    echo "closed what opened by itself: $(screen | grep -m1 '^== ')"
    tap_on '^\[[0-9]+\] Close$'
  done
}

# The text matched by $2 in the first line matching $1.
field() { screen | grep -E -- "$1" | head -n 1 | grep -oE -- "$2" | head -n 1; }

differs_from() { [ "$(screen)" != "$1" ]; }

# Whether the screen comes to differ from $1 (as read before a tap) within
# $2 s (30 unless told); a tap the screen lost is tried again by the
# caller's next look.
wait_changed() { within "the screen to change" "${2:-30}" differs_from "$1"; }

# Where the trainer stands, as the map's line reads it ("at (x, z)").
position() { field '^Area: ' 'at \([^)]*\)'; }
moved_from() { [ "$(position)" != "$1" ]; }

# Waits out a step from $1: until the trainer has moved and come to a stop
# (or the map gave way to another screen). Answers false when he did not
# move within 2 s (times the scale), as when he walked into a wall.
walked_from() {
  within "a step from $1" 2 moved_from "$1" || return 1
  local was now
  now=$(position)
  until [ "$now" = "${was-}" ]; do
    still_waiting "the trainer to stop"
    was=$now
    sleep "$POLL"
    now=$(position)
  done
}

# Taps what matches, then waits until the screen is no longer what it was.
tap_on() {
  local before
  before=$(screen)
  tap "$@"
  wait_changed "$before"
}

foe_hp() { field '^Foe: ' 'HP [0-9]+' | grep -oE '[0-9]+'; }

# Whether the battle asks for a choice: a "What will ... do?" among its
# lines under the two sides with no skill used after it (a status line may
# still follow the question).
asking() {
  screen | sed -n '/^Mine: /,/^== /p' | sed '1d;$d' |
    awk '/^  (Mine: )?What will .* do\?/{a=1; next} / used .*!/{a=0} END{exit !a}'
}

answered() { ! asking; }

# Plays the battle on the screen until it matches $2: at each "What will ...
# do?" it taps the first skill with PP left, by its name, until the choice is
# taken; the skill's "used ...!" line must show and the foe's HP must fall.
win_battle() {
  local what=$1 until=$2 used="" skill n last="" fell="" before
  wait_for '^Foe: '
  while ! shows "$until"; do
    still_waiting "the end of $what"
    if n=$(foe_hp) && [ -n "$n" ]; then
      [ -n "$last" ] && (( n < last )) && fell="$fell $last->$n"
      last=$n
    fi
    if asking &&
       skill=$(screen | grep -oE '\[[0-9]+\] [A-Z][A-Za-z ]+ PP: [1-9][0-9]*/' | head -n 1 | sed -E 's/^\[[0-9]+\] (.*) PP:.*/\1/') &&
       [ -n "$skill" ]; then
      # The skill buttons take taps once the bar has slid in.
      tap "$skill PP"
      # A tap before the bar is in is lost: asked again, it taps again.
      within "the choice to be taken" 10 answered || continue
      seen "used $skill!" 30 && used="$used $skill"
    elif n=$(number_of '^\[[0-9]+\] Arrow') && [ -n "$n" ]; then
      before=$(screen)
      tap_number "$n"  # a trainer's lines wait for a tap on their arrow
      wait_changed "$before"
    else
      sleep "$POLL"  # the battle plays on by itself: look again
    fi
  done
  [ -n "$used" ] || fail "$what: no \"used <skill>!\" line showed"
  [ -n "$fell" ] || fail "$what: the foe's HP never fell"
  echo "$what: won with$used; the foe's HP fell$fell"
}

# From the login panel (or the start panel) into the game: the consent's
# pages agreed to and the notice closed where they show.
start_game() {
  wait_for '\[[0-9]+\] (Start|Log in)'
  if n=$(number_of '^\[[0-9]+\] Log in') && [ -n "$n" ]; then
    # A window closing over the login can take the tap with it ("there is
    # no [n] on the screen"): tapped again while the login still shows, as a
    # player would.
    for _ in 1 2; do
      tap_number "$n"
      seen '\[[0-9]+\] (Agree|Close|Start)' 20 && break
      n=$(number_of '^\[[0-9]+\] Log in') && [ -n "$n" ] || break
      echo "the login took no tap ($(screen | grep -m1 -E 'there is no|is gone|is covered' || echo 'no answer')); tapped again"
    done
    wait_for '\[[0-9]+\] (Agree|Close|Start)'
  fi
  while n=$(number_of '^\[[0-9]+\] (Agree|Close)$') && [ -n "$n" ]; do tap_on '^\[[0-9]+\] (Agree|Close)$'; done
  tap 'Start'
}

# The shown species of the starter choice.
species() { screen | sed -n '/Choose your first partner/{n;p;q}' | grep -v '^\[' | sed 's/^ *//'; }
has_species() { [ -n "$(species)" ]; }
species_other_than() { local now; now=$(species); [ -n "$now" ] && [ "$now" != "$1" ]; }

# Waits for qv_play to end; fails unless it ended well.
ended_well() {
  wait_for 'qv_play exited: [0-9]+'
  shows 'qv_play exited: 0$' || fail "qv_play did not end well"
}

# Starts qv_play afresh in the session, with a data folder of its own
# under $1 and the further arguments.
open_play() {
  local label=$1
  shift
  DATA="$WORK/$label"
  mkdir -p "$DATA"
  tmux -L "$SOCKET" kill-session -t play 2>/dev/null
  tmux -L "$SOCKET" new-session -d -x 120 -y 40 -s play \
    "env TERM=xterm LANG=C.UTF-8 '$PLAY' --data '$DATA' --speed ${QV_PLAY_SPEED:-4} $*; echo \"qv_play exited: \$?\"; read"
}

road() {
  local label=$1
  open_play "$@"
  echo "== $label =="
  # Log in; the password shows masked, never as typed.
  tap 'Account:'
  keys -l tavik
  keys Enter
  tap 'Password:'
  keys -l not-a-real-pw-1
  keys Enter
  wait_for 'Account: tavik'
  screen | grep -q 'not-a-real-pw-1' && fail "the password shows on the screen as typed"
  wait_for 'Password: \*+'
  start_game
  # The opening: each line tapped on, up to the trainer creation.
  local before
  for _ in $(seq 1 60); do
    screen | grep -Eq '\[[0-9]+\] Name:' && break
    wait_for '\[1\] '
    n=$(number_of '^\[1\] ')
    if ! screen | grep -q '\[1\] Privacy policy'; then
      before=$(screen)
      tap_number 1
      wait_changed "$before"
    fi
    wait_for 'Name:|\[1\] '
  done
  keys Escape  # the last tap of the opening may have landed in the field
  wait_for '\[[0-9]+\] Name: [^_]*  '
  tap 'Name:'
  wait_for 'Name: [^ ]*_'
  for _ in $(seq 1 24); do keys BSpace; done
  keys -l Corvell
  keys Enter
  wait_for 'Name: Corvell'
  tap 'Boy'
  tap 'Confirm'
  # The starter: the shown species changes with each ball tapped.
  wait_for 'Choose your first partner'
  local shown
  await "a species shown" has_species
  shown=$(species)
  # The balls read as their starters: tap one that is not shown.
  local ball
  for ball in Sproutle Tidepup Emberkit; do [ "$ball" != "$shown" ] && break; done
  tap "$ball"
  await "tapping $ball to change the species ($shown)" species_other_than "$shown"
  local second
  second=$(species)
  for ball in Emberkit Tidepup Sproutle; do [ "$ball" != "$second" ] && break; done
  tap "$ball"
  await "tapping the third ball, $ball, to change the species ($second)" species_other_than "$second"
  echo "starter: $shown, then $second, chosen $(species)"
  tap 'Confirm'
  win_battle "the first battle" '\[[0-9]+\] (Start|Log in)'
  # Again into the town.
  start_game
  wait_for '^Area: '
  clear_map
  # The map's legend, and the one to talk to nearest him, by name.
  wait_for '^Map: @ you  N someone to talk to'
  wait_for '^Area: .*  nearest: [A-Z][^,]+, [0-9]+ m'
  echo "on the map: $(field '^Area: ' 'nearest: .*')"
  local town before after
  town=$(field '^Area: ' '^Area: .* at' | sed -E 's/^Area: (.*) at$/\1/')
  before=$(position)
  # The town locks the screen for a moment after it opens and a slow build
  # may still be in it: like a person, try again when the first go is lost.
  for _ in 1 2 3; do
    if [ "$MODE" = keys ]; then
      for _ in 1 2 3 4 5; do keys Up; done
    else
      walk_to "$(way_north)"
    fi
    within "the trainer to leave $before" 10 moved_from "$before" && break
  done
  after=$(position)
  [ "$before" != "$after" ] || fail "the trainer did not move ($before, by $MODE)"
  echo "in $town: walked $before -> $after"
  # Into the field's portal, the northmost: towards its cells on the map
  # (north while none shows), along the other axis where a wall stops the
  # trainer; by the mouse a click on its heart, or north past the buildings
  # and their doors (a door leads inside) while it does not show.
  local step prev="" other=0 here
  while screen | grep -q "^Area: $town at"; do
    still_waiting "the way out of $town"
    here=$(position)
    # Walked into the creature centre on the way (a town's rooms lie beyond
    # -150 on both axes): out again through its door, two steps south.
    if inside "$here"; then
      if [ "$MODE" = mouse ]; then
        walk_to "$(map_cell '#' 2)"
      else
        keys Down
      fi
      prev=$here
      walked_from "$here"
      continue
    fi
    if [ "$MODE" = mouse ]; then
      local cell
      cell=$(map_cell O top)
      if [ -z "$cell" ] || [ "$here" = "$prev" ]; then cell=$(way_north); fi
      # Stuck even so: every other time a step back down, and on from there.
      if [ -z "$cell" ] || { [ "$here" = "$prev" ] && (( other++ % 2 )); }; then cell=$(map_cell ' ' 2); fi
      prev=$here
      walk_to "$cell"
      walked_from "$here"
      continue
    fi
    step=$(screen | awk '/^Area: /{m=1; r=0; next} /^== /{m=0} m{r++; c=index($0,"@"); if(c){arow=r; acol=c} if(!orow && match($0,/O+/)){orow=r; ocol=RSTART+(RLENGTH-1)/2}}
      END{ if(!orow) print "Up"; else if(ocol-acol>1) print "Right"; else if(acol-ocol>1) print "Left"; else if(orow<arow) print "Up"; else print "Down" }')
    if [ "$here" = "$prev" ]; then
      other=$(( other + 1 ))
      case $step in Up|Down) step=$( (( other % 4 < 2 )) && echo Left || echo Right) ;; *) step=Up ;; esac
    fi
    prev=$here
    keys "$step" "$step"
    walked_from "$here"
  done
  wait_for '^Area: '
  screen | grep -q "^Area: $town at" && fail "the portal did not lead out of $town"
  echo "through the portal: $(field '^Area: ' '^Area: .* at' | sed -E 's/ at$//')"
  # North into the grass, then up and down in it until a wild creature appears.
  local way=-3
  prev=""
  until screen | grep -q '^Foe: '; do
    still_waiting "a wild creature in the grass"
    here=$(position)
    if [ "$MODE" = mouse ]; then
      # Into the heart of the grass and out below it, by turns: a creature
      # may meet the trainer as he steps into the grass. North while no
      # grass shows.
      cell=$(map_cell '"' mid)
      local dir=-1  # north
      if [ -z "$cell" ]; then
        cell=$(map_cell ' ' -4)
      else
        (( way > 0 )) && cell=$(map_cell ' ' 6) && dir=1
        way=$(( -way ))
      fi
      # The map's edge rows may lie under the screen's bars, which take the
      # click: when he stood still, two rows the same way instead.
      [ "$here" = "$prev" ] && cell=$(map_cell ' ' $(( 2 * dir )))
      prev=$here
      walk_to "$cell"
      walked_from "$here"
      continue
    fi
    # By keys: towards the nearest grass on the map, across first, then to
    # and fro along its row. The portal's arrival varies: north and south
    # from beside the grass meet no creature, and may walk into the trainers
    # who stand there and stop him to talk (the dialog's touch screen).
    local grass me gr gc ar ac
    # A trainer he walked into speaks first: hear him out and walk on.
    if screen | grep -q '^== Speech =='; then
      tap_on '^\[[0-9]+\] Go on$'
      continue
    fi
    grass=$(map_cell '"')
    me=$(map_cell '@')
    step=Up
    if [ -n "$grass" ] && [ -n "$me" ]; then
      read -r gr gc <<<"$grass"
      read -r ar ac <<<"$me"
      if (( gc - ac > 1 )); then step=Right
      elif (( ac - gc > 1 )); then step=Left
      elif (( gr < ar )); then step=Up
      elif (( gr > ar )); then step=Down
      else step=In
      fi
    fi
    if [ "$step" = In ]; then
      way=$(( -way ))
      if (( way > 0 )); then keys Left Left; else keys Right Right; fi
    else
      keys "$step" "$step"
    fi
    walked_from "$here"
  done
  # A won wild battle leaves its screen up with the ways back.
  win_battle "the wild battle" '\[[0-9]+\] Continue'
  tap '^\[[0-9]+\] Continue$'
  wait_for_map
  echo "back on the map: $(field '^Area: ' '^Area: .*')"
  # The settings: a switch reads what it stands at, and a tap turns it.
  tap '^\[[0-9]+\] Settings$'
  wait_for '^== Settings =='
  tap '^\[[0-9]+\] Settings$'
  wait_for '\[[0-9]+\] Music \(on\)'
  tap 'Music \(on\)'
  wait_for '\[[0-9]+\] Music \(off\)'
  echo "the music switched: $(screen | grep -oE 'Music \([a-z]+\)' | head -n 1)"
  tap_on '^\[[0-9]+\] Close$'
  wait_for_map
  # Two of the city's buttons: each opens its window over the map, closed again.
  for button in "$BUTTON_ONE" "$BUTTON_TWO"; do
    tap "$button"
    await "$button to open a window over the map" map_off_top
    echo "opened $button: $(screen | grep '^== ' | head -n 1)"
    tap_on '^\[[0-9]+\] (Close|Back|X)$'
    wait_for_map
  done
  # The main task the opening fulfilled: its award brings a speech over the
  # map, its line read out above the taps that advance it, then the reward
  # windows, each passed by its first tappable.
  tap '^\[[0-9]+\] Tasks$'
  tap '^\[[0-9]+\] Hand in$'
  wait_for '^  "[^"]+"$'
  echo "the award's speech: $(screen | grep -m1 -E '^  "')"
  local n before
  until map_on_top; do
    still_waiting "the award's speech and windows to give the map back"
    # The speech's last tap may bring the city between two reads: the loop
    # looks again rather than clicking a number that went below the fold.
    # A speech just opened may let a tap pass unheard: soon tapped again.
    before=$(screen)
    n=$(number_of '^\[[0-9]+\] ')
    if [ -n "$n" ] && click_number "$n"; then
      wait_changed "$before" 5
    else
      sleep "$POLL"
    fi
  done
  keys q
  wait_for 'Quit\? y/n'
  keys y
  ended_well
}

BUTTON_ONE=Mail
BUTTON_TWO=Bag
command -v tmux >/dev/null || fail "tmux is not installed (scripts/deps.sh)"
MODE=keys road embedded
# The same against a standalone dev server.
coproc SERVER { "$DEV_SERVER"; }
SERVER_PID=${SERVER_PID:-}
URL=""
while (( SECONDS < DEADLINE )) && read -r -t $(( DEADLINE - SECONDS )) line <&"${SERVER[0]}"; do
  case $line in "play with: qv_play --server "*) URL=${line#play with: qv_play --server }; break ;; esac
done
[ -n "$URL" ] || fail "qv_dev_server printed no URL"
MODE=mouse road standalone --server "$URL"
echo "both roads played"
# The game's own way out: the agreement's Quit button ends qv_play.
open_play quit
MODE=keys
tap 'Quick play'
wait_for '\[[0-9]+\] Agree'
tap 'Quit'
ended_well
echo "the agreement's Quit ended qv_play"
