# Sourced by the tools: a root of another Debian release the program is
# proven on, made from Debian's archive, where the test command runs that
# release's tests as on a machine of its own. By default the other release
# is Debian 13 on Debian 12 and Debian 12 on Debian 13; "testing" picks
# Debian testing.
#
# release_root makes the root with debootstrap where it is missing, half
# made or stale (older than RELEASE_ROOT_MAX_AGE_DAYS); it is kept between
# runs (in RELEASE_ROOT_CACHE), so that a second run on the same machine
# starts from it.
#
# release_run COMMAND... runs a command inside the root, as root, in a copy
# of this checkout (the files git knows of, and new ones it does not
# ignore) at /quentro, whose build folder is kept between runs. Everything
# it mounts (/proc, /sys, /dev, a /tmp of its own) lives in a mount
# namespace of its own and goes when the command ends; its processes live
# in a PID namespace of their own, where the machine's are not seen (the
# two releases' tests run side by side as the same user, and a screen
# reader, for one, refuses to start where it sees another of the user's
# running), and end with it. With RELEASE_RUN_NET
# set, the command also gets a network namespace of its own (loopback
# only): X servers started there cannot meet the machine's, whose abstract
# sockets live in the machine's namespace.

RELEASE_ROOT_CACHE=${RELEASE_ROOT_CACHE:-/var/cache/quentro}
RELEASE_ROOT_MAX_AGE_DAYS=${RELEASE_ROOT_MAX_AGE_DAYS:-14}
RELEASE_ROOT_MIRROR=${RELEASE_ROOT_MIRROR:-http://deb.debian.org/debian}

# The machine's Debian release: its version, or the code name where it has
# none (testing and unstable).
MACHINE_RELEASE=$(. /etc/os-release && echo "${ID:-}${VERSION_ID:+ $VERSION_ID}")

# pick_release [testing] sets OTHER_RELEASE (what the messages call it),
# OTHER_SUITE (what debootstrap and apt call it) and RELEASE_ROOT; without
# an argument the other stable release, none where the machine is neither
# Debian 12 nor 13.
pick_release() {
  case "${1:-}:$MACHINE_RELEASE" in
    testing:*) OTHER_RELEASE=testing OTHER_SUITE=testing ;;
    ":debian 12") OTHER_RELEASE=13 OTHER_SUITE=trixie ;;
    ":debian 13") OTHER_RELEASE=12 OTHER_SUITE=bookworm ;;
    *) OTHER_RELEASE= OTHER_SUITE= ;;
  esac
  RELEASE_ROOT="$RELEASE_ROOT_CACHE/debian${OTHER_RELEASE:+-$OTHER_RELEASE}-root"
  # The roots of the stable releases keep the names they have had.
  case "$OTHER_RELEASE" in 12 | 13) RELEASE_ROOT="$RELEASE_ROOT_CACHE/debian$OTHER_RELEASE-root" ;; esac
}
pick_release

release_root() {
  if [ -z "$OTHER_RELEASE" ]; then
    echo "This machine runs ${MACHINE_RELEASE:-an unknown system}, not Debian 12 or 13: no other release to prove." >&2
    return 1
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "The Debian $OTHER_RELEASE root is made with debootstrap and entered with chroot: run as root." >&2
    return 1
  fi
  local stamp="$RELEASE_ROOT/.quentro-made"
  if [ -f "$stamp" ] && [ -z "$(find "$stamp" -mtime +"$RELEASE_ROOT_MAX_AGE_DAYS")" ]; then
    echo "Debian $OTHER_RELEASE root: $RELEASE_ROOT, made $(date -r "$stamp" +%F)"
    return 0
  fi
  echo "Debian $OTHER_RELEASE root: making it in $RELEASE_ROOT"
  rm -rf "$RELEASE_ROOT"
  mkdir -p "$RELEASE_ROOT"
  # Every suite debootstrap knows by its own name has the same script
  # (Debian 12's has none for Debian 14 yet, but knows "testing").
  debootstrap --variant=minbase "$OTHER_SUITE" "$RELEASE_ROOT" "$RELEASE_ROOT_MIRROR" >"$RELEASE_ROOT.log" 2>&1 || {
    tail -n 30 "$RELEASE_ROOT.log" >&2
    return 1
  }
  # The root needs no documentation.
  cat >"$RELEASE_ROOT/etc/dpkg/dpkg.cfg.d/quentro-nodoc" <<'NODOC'
path-exclude /usr/share/doc/*
path-include /usr/share/doc/*/copyright
path-exclude /usr/share/man/*
path-exclude /usr/share/locale/*
NODOC
  # A frozen copy of the archive (a snapshot) serves testing with a Release
  # file past the date it is valid to, which apt refuses; the live archive
  # renews it daily. Only such a root is told to take it. (apt 2 says the
  # file "is no longer valid", apt 3 that it "is expired".)
  if ! release_run apt-get update -q >"$RELEASE_ROOT.log" 2>&1; then
    if ! grep -Eq "is no longer valid|is expired" "$RELEASE_ROOT.log"; then
      tail -n 30 "$RELEASE_ROOT.log" >&2
      return 1
    fi
    echo "Debian $OTHER_RELEASE root: the archive's Release file is past its date (a snapshot?); taking it anyway"
    echo 'Acquire::Check-Valid-Until "false";' >"$RELEASE_ROOT/etc/apt/apt.conf.d/90quentro-snapshot"
  fi
  touch "$stamp"
}

release_run() {
  local copy="$RELEASE_ROOT/quentro"
  mkdir -p "$copy"
  # The checkout as it is now, over the copy of the last run, its build
  # folder kept (tar keeps the files' times, so nothing unchanged is built
  # again).
  find "$copy" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$copy"
  unshare --mount --propagation private --pid --fork --kill-child ${RELEASE_RUN_NET:+--net} bash -c '
    set -e
    root=$1; shift
    [ -z "${RELEASE_RUN_NET:-}" ] || ip link set lo up
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # Not exec: this shell is the first process of the namespace, which takes
    # the processes whose parents ended, and reaps them.
    set +e
    chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM="${TERM:-dumb}" \
      CI="${CI:-}" bash -c "cd /quentro && \"\$@\"" bash "$@"
    status=$?
    exit "$status"
  ' bash "$RELEASE_ROOT" "$@"
}

# own_processes COMMAND... runs a command as root with processes of its own
# (a PID namespace, its own /proc), as release_run does: for this machine's
# tests while the other release's run beside them, as the same user. Each
# leg then sees its own processes only: a screen reader refuses to start
# where it sees another of the user's.
own_processes() {
  unshare --mount --propagation private --pid --fork --kill-child bash -c '
    mount -t proc proc /proc || exit 1
    "$@"
    status=$?
    exit "$status"
  ' bash "$@"
}
