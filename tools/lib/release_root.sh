# Sourced by the tools: a Debian 13 root made from Debian's archive, where
# the test command proves the program on Debian 13 as on the machine's own
# Debian 12.
#
# debian13_root makes the root with debootstrap where it is missing, half
# made or stale (older than DEBIAN13_MAX_AGE_DAYS), and brings its packages
# up to date otherwise; it is kept between runs (DEBIAN13_ROOT), so that a
# second run on the same machine starts from it.
#
# debian13_run COMMAND... runs a command inside the root, as root, in a
# copy of this checkout (the files git knows of, and new ones it does not
# ignore) at /quentro, whose build folder is kept between runs. Everything
# it mounts (/proc, /sys, /dev, a /tmp of its own) lives in a mount
# namespace of its own and goes when the command ends.

DEBIAN13_ROOT=${DEBIAN13_ROOT:-/var/cache/quentro/debian13-root}
DEBIAN13_MAX_AGE_DAYS=${DEBIAN13_MAX_AGE_DAYS:-14}
DEBIAN13_MIRROR=${DEBIAN13_MIRROR:-http://deb.debian.org/debian}

debian13_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "The Debian 13 root is made with debootstrap and entered with chroot: run as root." >&2
    return 1
  fi
  ensure_packages debootstrap
  local stamp="$DEBIAN13_ROOT/.quentro-made"
  if [ -f "$stamp" ] && [ -z "$(find "$stamp" -mtime +"$DEBIAN13_MAX_AGE_DAYS")" ]; then
    echo "Debian 13 root: $DEBIAN13_ROOT, made $(date -r "$stamp" +%F)"
    return 0
  fi
  echo "Debian 13 root: making it in $DEBIAN13_ROOT"
  rm -rf "$DEBIAN13_ROOT"
  mkdir -p "$DEBIAN13_ROOT"
  debootstrap --variant=minbase trixie "$DEBIAN13_ROOT" "$DEBIAN13_MIRROR" >"$DEBIAN13_ROOT.log" 2>&1 || {
    tail -n 30 "$DEBIAN13_ROOT.log" >&2
    return 1
  }
  # Packages come from the archive the root was made from, never from a
  # cache that outlives it; the root needs no documentation.
  cat >"$DEBIAN13_ROOT/etc/dpkg/dpkg.cfg.d/quentro-nodoc" <<'EOF'
path-exclude /usr/share/doc/*
path-include /usr/share/doc/*/copyright
path-exclude /usr/share/man/*
path-exclude /usr/share/locale/*
EOF
  touch "$stamp"
}

debian13_run() {
  local copy="$DEBIAN13_ROOT/quentro"
  mkdir -p "$copy"
  # The checkout as it is now, over the copy of the last run, its build
  # folder kept.
  find "$copy" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$copy"
  unshare --mount --propagation private bash -c '
    set -e
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM="${TERM:-dumb}" \
      CI="${CI:-}" bash -c "cd /quentro && \"\$@\"" bash "$@"
  ' bash "$DEBIAN13_ROOT" "$@"
}
