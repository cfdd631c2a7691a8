# Sourced by the tools: installs the Debian packages a step needs.
#
# ensure_packages PACKAGE... installs whichever of the packages are missing:
# directly when run as root, through sudo otherwise, and when neither is
# possible it prints the exact command to run and stops. "a|b" stands for
# the first of a and b that the release offers. A package of OPTIONAL that
# the release's archive does not offer is left out, and one line says so
# and what goes without it.

# What every build needs: the compiler and build tools, Qt 6 Widgets, the
# form-description reader, the test and benchmark frameworks, and the
# classic "MS Sans Serif" face the windows are drawn in (Debian 12 and 13
# have it in fonts-wine, unstable in wine-common), with the scalable face
# that stands in for it at other scales, and wherever a release has no
# classic face; libxcb for what Qt has no call for, and libICE for the
# session manager's connection.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libtomlplusplus-dev "fonts-wine|wine-common"
                fonts-dejavu-extra libxcb1-dev libice-dev libgtest-dev libgmock-dev libbenchmark-dev)

# What the desktop tests drive the program with: a virtual X server and
# the tools a user's desktop offers to click, read windows, the clipboard
# and the screen.
# And what checks the package, the accessibility tree and Wayland: the
# Debian package tools, the desktop-entry and AppStream validators, a
# private session bus with the AT-SPI registry and its Python client, the
# screen reader Orca, and Qt's Wayland platform.
# And what shows that nothing persists and no environment breaks it: strace,
# the locale sources to build foreign locales from, and dbus-x11, whose
# autolaunching of a session bus the program must not set off; and qt6ct,
# a Qt platform theme that gives programs a desktop's colours.
# And the desktops of the table, each with what it needs: the table names
# them (tests/support/desktop_table.py), and with_desktop_packages adds them.
TEST_PACKAGES=(python3 xvfb xdotool x11-utils x11-xserver-utils xclip imagemagick
               dpkg-dev lintian desktop-file-utils appstream
               dbus at-spi2-core python3-pyatspi orca qt6-wayland
               strace locales dbus-x11 qt6ct)

# Since Debian 13 the desktops' own colours reach Qt 6 programs: through
# Qt's GTK platform theme, with GNOME's settings daemon that hands GNOME's
# settings to GTK, and through Plasma's platform theme. Debian 12's give a
# Qt 6 program none, and the suites skip those checks there.
if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" != 12 ]; then
  TEST_PACKAGES+=(qt6-gtk-platformtheme gnome-settings-daemon plasma-integration)
fi

# What the Windows build and its tests need: the mingw-w64 cross compiler
# (its -posix flavour, which has std::thread for GoogleTest), GoogleTest's
# sources to build for Windows, Wine and a virtual X server to run the
# tests in, and Python to turn the icon picture into an .ico.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  googletest wine wine64 python3 xvfb)

# What a release may lack, and what goes without it: Debian testing had
# neither Wine nor a classic face at the end of 2026.
declare -A OPTIONAL=(
  ["fonts-wine|wine-common"]="the windows are drawn in the stand-in face"
  [wine]="the Windows build and its tests are left out"
  [wine64]="the Windows build and its tests are left out"
)

# Adds the packages of the table's desktops to TEST_PACKAGES: the table is
# read with Python, which is installed first.
with_desktop_packages() {
  ensure_packages python3
  local table
  table=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/desktop_table.py" --packages)
  # shellcheck disable=SC2206 # one package a word
  TEST_PACKAGES+=($table)
}

ensure_packages() {
  local missing=() item package
  for item in "$@"; do
    # An alternative that is installed already is the one.
    for package in ${item//|/ }; do
      installed "$package" && continue 2
    done
    missing+=("$item")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing and neither root nor sudo is available. Install them with:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]//|*/}" >&2
    exit 1
  fi
  # Once a run: the lists stay fresh for its other steps.
  if [ -z "${APT_UPDATED:-}" ]; then
    as_root apt-get update -q
    APT_UPDATED=1
  fi
  local install=() without=() consequence
  declare -A lacking=()
  for item in "${missing[@]}"; do
    for package in ${item//|/ }; do
      if offered "$package"; then
        install+=("$package")
        continue 2
      fi
    done
    consequence=${OPTIONAL[$item]:-}
    if [ -z "$consequence" ]; then
      # Nothing here goes without it: apt-get names it.
      install+=("${item%%|*}")
      continue
    fi
    [ -n "${lacking[$consequence]:-}" ] || without+=("$consequence")
    lacking[$consequence]+="${lacking[$consequence]:+, }${item//|/ or }"
  done
  if [ ${#without[@]} -gt 0 ]; then
    local said=
    for consequence in "${without[@]}"; do said+="${said:+; }no ${lacking[$consequence]}: $consequence"; done
    echo "This release has $said."
  fi
  [ ${#install[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${install[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${install[@]}"
}

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# Whether the release's archive has a version of the package to install.
offered() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
  [ -n "$candidate" ] && [ "$candidate" != "(none)" ]
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
