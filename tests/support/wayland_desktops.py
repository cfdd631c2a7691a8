"""Wayland compositors, headless, each with its XWayland: the display the
suites reach, as a program that prefers X does in a real Wayland session."""

import os
import re
import shutil
import subprocess

from desktop import Desktop
from processes import DesktopError, descendants, read_text, wait_for
from x_displays import X11_SOCKETS, display_files


class WaylandDesktop(Desktop):
    """A Wayland compositor, headless, with XWayland: the suites reach
    the XWayland display, as a program that prefers X does in a real
    Wayland session."""

    session = "wayland"
    socket = "quentro-wayland"
    xwayland_argument = "--xwayland"

    def describe(self):
        return " ".join(self._command(1024, 768, True)[0])

    def _command(self, width, height, x11):
        argv = [part.format(width=width, height=height, socket=self.socket) for part in self.argv]
        return (argv if x11 else [a for a in argv if a != self.xwayland_argument]), {}

    def _start(self, width, height, arguments, x11):
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.bus.start()
        self.bus.apply(self.settings)
        argv, extra = self._command(width, height, x11)
        compositor = self._spawn("compositor", argv + arguments, dict(self._desktop_env, **self.env, **extra))
        socket = os.path.join(self.runtime, self.socket)

        def running(condition):
            if compositor.poll() is not None:
                raise DesktopError(f"{argv[0]} ended with {compositor.returncode}")
            return condition()
        wait_for(lambda: running(lambda: os.path.exists(socket)), 30, what="the Wayland socket")
        self.env["WAYLAND_DISPLAY"] = self.socket
        if not x11:
            return
        display, authority = wait_for(lambda: running(lambda: self._xwayland(compositor)), 30,
                                      what="XWayland's display")
        self.env["DISPLAY"] = display
        if authority:
            self.env["XAUTHORITY"] = authority
        self._wait_for_window_manager(30, "compositor")
        # The bus started before the display was known: what it starts on
        # demand from now on must find the display too.
        subprocess.run(["dbus-update-activation-environment", "DISPLAY", "WAYLAND_DISPLAY",
                        *(["XAUTHORITY"] if authority else [])],
                       env=dict(self._desktop_env, **self.env), capture_output=True, timeout=10, check=True)

    def _xwayland(self, compositor):
        """(":N", Xauthority file or None) of the XWayland the compositor
        started, read from that process's own command line."""
        for pid, argv in descendants(compositor.pid):
            if os.path.basename(argv[0]) != "Xwayland":
                continue
            display = next((a for a in argv[1:] if re.fullmatch(r":\d+", a)), None)
            authority = argv[argv.index("-auth") + 1] if "-auth" in argv[:-1] else None
            if display and os.path.exists(f"{X11_SOCKETS}/X{display[1:]}"):
                return display, authority
        return None


class KWinWayland(WaylandDesktop):
    def _start(self, width, height, arguments, x11):
        # KWin 6.7 takes XWayland's synthetic input (what xdotool sends)
        # through its EIS plugin, which first asks the user whether that
        # program may control the input (kwin_eis_prompter) and drops it
        # meanwhile; a user answers once. The session's own settings turn
        # the plugin off, which lets the input through as that answer does
        # (its XwaylandEisNoPrompt lets only the keys through). Older KWins
        # know no such plugin and read nothing of it.
        with open(os.path.join(self._desktop_env["XDG_CONFIG_HOME"], "kwinrc"), "a") as settings:
            settings.write("[Plugins]\neisEnabled=false\n")
        super()._start(width, height, arguments, x11)

    def _command(self, width, height, x11):
        argv, extra = super()._command(width, height, x11)
        # Debian gives kwin_wayland the file capability CAP_SYS_RESOURCE. A
        # container whose bounding set lacks it refuses to execute the file
        # at all (EPERM); through the dynamic loader it runs without the
        # capability, which it only wants for a higher priority. KWin loads
        # its own Qt platform plugin only for a program path ending in
        # kwin_wayland, unless told to.
        try:
            subprocess.run([argv[0], "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=10)
        except PermissionError:
            return [_loader(), shutil.which(argv[0]) or argv[0], *argv[1:]], {"KWIN_FORCE_OWN_QPA": "1"}
        return argv, extra


    def _xwayland(self, compositor):
        # KWin 5.27 starts XWayland at once. KWin 6 listens on the display
        # itself (its lock file names kwin) and starts XWayland for the
        # first X client, with no authority file.
        started = super()._xwayland(compositor)
        if started:
            return started
        for number in display_files() - self._displays_before:
            if read_text(f"/tmp/.X{number}-lock").strip() == str(compositor.pid) and \
                    os.path.exists(f"{X11_SOCKETS}/X{number}"):
                return f":{number}", None
        return None


class Weston(WaylandDesktop):
    def _xwayland(self, compositor):
        # weston starts XWayland only when the first X client connects; it
        # names the display it listens on in its log.
        listening = re.search(r"xserver listening on display (:\d+)", self.log("compositor"))
        return (listening.group(1), None) if listening else None


def _loader():
    for path in ("/lib64/ld-linux-x86-64.so.2", "/lib/ld-linux-aarch64.so.1"):
        if os.path.exists(path):
            return path
    raise DesktopError("no dynamic loader found to start kwin_wayland through")
