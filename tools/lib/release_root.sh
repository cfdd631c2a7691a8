# Sourced by the tools: a root of the other Debian release the program is
# proven on, made from Debian's archive, where the test command runs the
# release build's tests as on the machine's own release. On Debian 12 the
# other release is Debian 13, on Debian 13 it is Debian 12.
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

# The machine's Debian release, and the other one with its code name.
MACHINE_RELEASE=$(. /etc/os-release && echo "${ID:-}${VERSION_ID:+ $VERSION_ID}")
case "$MACHINE_RELEASE" in
  "debian 12") OTHER_RELEASE=13 OTHER_CODENAME=trixie ;;
  "debian 13") OTHER_RELEASE=12 OTHER_CODENAME=bookworm ;;
  *) OTHER_RELEASE= OTHER_CODENAME= ;;
esac
RELEASE_ROOT="$RELEASE_ROOT_CACHE/debian$OTHER_RELEASE-root"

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
  debootstrap --variant=minbase "$OTHER_CODENAME" "$RELEASE_ROOT" "$RELEASE_ROOT_MIRROR" >"$RELEASE_ROOT.log" 2>&1 || {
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
