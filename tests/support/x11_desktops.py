"""Desktops on an X server of their own: a window manager on Xvfb, on
Xorg's dummy driver cut into monitors, and openbox told to leave the keys
alone."""

import os
import re

from desktop import Desktop
from processes import DesktopError, wait_for


class XvfbDesktop(Desktop):
    """A window manager on Xvfb."""

    def _start_x_server(self, label, argv):
        """Starts an X server on a display it chooses (and names on a pipe);
        the programs of this start get it as DISPLAY."""
        read_end, write_end = os.pipe()
        # Without -noreset the server resets when its last client leaves,
        # here the probe below, and drops a client that connects meanwhile
        # (seen on a busy machine: xfwm4 and xfce4-session "cannot open
        # display"). A display manager starts its X server so too.
        self._spawn(label, [argv[0], "-displayfd", str(write_end), "-noreset", *argv[1:]], self._desktop_env,
                    pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise DesktopError(f"{label} did not report a display")
        self.env["DISPLAY"] = f":{number}"
        # A server of an earlier start on the same number may still hold
        # its abstract socket while it ends; clients try that socket first
        # (seen: kwin_x11 and mutter "could not connect to display :0").
        # The display is the new server's once a client gets an answer.
        wait_for(lambda: self._x(["xprop", "-root", "-len", "0", "RESOURCE_MANAGER"]).returncode == 0, timeout=5,
                 what=f"{label} to answer on :{number}", interval=0.05)

    def describe(self):
        return f"Xvfb, then {' '.join(self.argv)}"

    def _start(self, width, height, arguments, x11):
        self._start_xvfb(width, height)
        self._start_window_manager(arguments)

    def _start_xvfb(self, width, height):
        """Xvfb, then the desktop's session bus: DISPLAY before the bus, so
        that what the bus starts on demand inherits it."""
        self._start_x_server("Xvfb", ["Xvfb", "-nolisten", "tcp", "-screen", "0", f"{width}x{height}x24"])
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.bus.start()

    def _start_window_manager(self, arguments):
        """The desktop's settings given, then its window manager, until it
        manages the display."""
        self.bus.apply(self.settings)
        self._spawn("wm", self.argv + arguments, dict(self._desktop_env, **self.env, **self.extra_env))
        self._wait_for_window_manager(30, "wm")


class XorgDummyDesktop(XvfbDesktop):
    """A window manager on an Xorg server with the dummy video driver, whose
    screen is cut into monitors (RandR 1.5): where a primary monitor can lie
    elsewhere than at the screen's top-left corner. Xvfb has one monitor
    and refuses more (xrandr --setmonitor: BadValue)."""

    def __init__(self, name, title, packages, argv, monitors, **kwargs):
        super().__init__(name, title, packages, argv, **kwargs)
        # (name, (left, top, width, height), primary)
        self.monitors = list(monitors)

    def describe(self):
        layout = ", ".join(f"{name} {w}x{h}+{x}+{y}{' (primary)' if primary else ''}"
                           for name, (x, y, w, h), primary in self.monitors)
        return f"Xorg with the dummy driver, monitors {layout}, then {' '.join(self.argv)}"

    def primary(self):
        """(left, top, width, height) of the primary monitor."""
        return next(box for _, box, primary in self.monitors if primary)

    def _start(self, width, height, arguments, x11):
        if os.geteuid() != 0:
            raise DesktopError("Xorg with the dummy driver runs only as root here")
        width = max(x + w for _, (x, y, w, h), _ in self.monitors)
        height = max(y + h for _, (x, y, w, h), _ in self.monitors)
        config = os.path.join(self.runtime, "xorg.conf")
        with open(config, "w") as out:
            out.write(f"""Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "screen" 100.0 {width} {width + 10} {width + 20} {width + 30} {height} {height + 1} {height + 2} {height + 3}
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "screen"
    Virtual {width} {height}
  EndSubSection
EndSection
""")
        empty = os.path.join(self.runtime, "xorg.conf.d")
        os.makedirs(empty, exist_ok=True)
        self._start_x_server("Xorg", ["Xorg", "-config", config, "-configdir", empty, "-nolisten", "tcp",
                                      "-novtswitch", "-sharevts", "-logfile", os.path.join(self.runtime, "Xorg.log")])
        # The one output goes to the primary monitor; the others have none.
        output = re.search(r"^(\S+) connected", self._x(["xrandr"]).stdout, re.M)
        if not output:
            raise DesktopError("Xorg's dummy driver offers no output")
        for name, (x, y, w, h), primary in self.monitors:
            # Sizes in millimetres at 96 dpi.
            geometry = f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+{y}"
            done = self._x(["xrandr", "--setmonitor", name, geometry, output.group(1) if primary else "none"])
            if done.returncode:
                raise DesktopError(f"xrandr --setmonitor {name} failed: {done.stderr}")
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.bus.start()
        self._start_window_manager(arguments)


class Openbox(XvfbDesktop):
    def without_shortcuts(self):
        with open("/etc/xdg/openbox/rc.xml") as default:
            config = re.sub(r"<keyboard>.*?</keyboard>", "<keyboard></keyboard>", default.read(), flags=re.S)
        path = os.path.join(self.runtime, "openbox-rc.xml")
        with open(path, "w") as out:
            out.write(config)
        return ["--config-file", path]
