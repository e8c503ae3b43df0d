"""A small Chrome DevTools Protocol driver for headless Chromium, standard library only.

Chromium is started with --remote-debugging-pipe: it reads commands on its fd 3 and writes
replies and events on its fd 4, each message JSON ended by a NUL byte. One page target is
created and attached with flatten=true, so every page command carries its sessionId.
Every wait has a timeout, and a Chromium that exits fails the wait with its last output
instead of hanging.
"""
import base64
import fcntl
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import time

DEFAULT_TIMEOUT = 30.0


class CdpError(RuntimeError):
    """Chromium is missing, died, timed out or answered a command with an error."""


class JsError(CdpError):
    """A script evaluated in the page threw."""


def find_chromium():
    """The Chromium program: $MOLVEX_CHROMIUM, else chromium or chromium-browser on PATH."""
    named = os.environ.get("MOLVEX_CHROMIUM")
    if named:
        return named if os.access(named, os.X_OK) else None
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def _high_fd(fd):
    """A copy of fd numbered above the child's 3 and 4, so that mapping them cannot collide."""
    high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return high


class Browser:
    """One headless Chromium and its pipe. Use as a context manager, or call close()."""

    def __init__(self, chromium=None, timeout=DEFAULT_TIMEOUT, extra_args=()):
        self.timeout = timeout
        program = chromium or find_chromium()
        if not program:
            raise CdpError("chromium not found (install the Debian package chromium: scripts/setup.sh)")
        self._profile = tempfile.mkdtemp(prefix="molvex-cdp-")
        to_child_r, to_child_w = os.pipe()
        from_child_r, from_child_w = os.pipe()
        to_child_r, to_child_w = _high_fd(to_child_r), _high_fd(to_child_w)
        from_child_r, from_child_w = _high_fd(from_child_r), _high_fd(from_child_w)

        def map_pipe_fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)

        args = [program, "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
                "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                "--disable-extensions", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                "--mute-audio", "--force-color-profile=srgb",
                f"--user-data-dir={self._profile}", *extra_args, "about:blank"]
        self._stderr = tempfile.TemporaryFile()
        try:
            self._proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                          stderr=self._stderr, pass_fds=(3, 4),
                                          preexec_fn=map_pipe_fds)
        except OSError as e:
            shutil.rmtree(self._profile, ignore_errors=True)
            raise CdpError(f"cannot start {program}: {e}") from e
        finally:
            os.close(to_child_r)
            os.close(from_child_w)
        self._out = to_child_w
        self._in = from_child_r
        self._next_id = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._reply_ready = threading.Condition(self._lock)
        self._events = []  # (sessionId, method, params) in arrival order
        self._ended = None
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()
        self.call("Target.setDiscoverTargets", {"discover": False})

    # -- the pipe ------------------------------------------------------------------------

    def _read_loop(self):
        pending = b""
        try:
            while True:
                chunk = os.read(self._in, 1 << 16)
                if not chunk:
                    break
                pending += chunk
                *messages, pending = pending.split(b"\0")
                for raw in messages:
                    message = json.loads(raw)
                    with self._lock:
                        if "id" in message:
                            self._replies[message["id"]] = message
                        else:
                            self._events.append((message.get("sessionId"), message.get("method"),
                                                 message.get("params", {})))
                        self._reply_ready.notify_all()
        except (OSError, ValueError) as e:
            reason = f"pipe read failed: {e}"
        else:
            reason = "chromium closed its pipe"
        with self._lock:
            self._ended = reason
            self._reply_ready.notify_all()

    def _died(self):
        """Why the browser is gone, with the end of its error output."""
        self._stderr.seek(0)
        tail = self._stderr.read()[-2000:].decode(errors="replace")
        status = self._proc.poll()
        return f"{self._ended} (exit status {status}); its last output:\n{tail}"

    def call(self, method, params=None, session=None, timeout=None):
        """Sends one command and waits for its reply; its result, or CdpError."""
        with self._lock:
            if self._ended:
                raise CdpError(f"{method}: {self._died()}")
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        try:
            while data:
                data = data[os.write(self._out, data):]
        except OSError as e:
            raise CdpError(f"{method}: cannot write to chromium: {e}") from e
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._lock:
            while ident not in self._replies:
                if self._ended:
                    raise CdpError(f"{method}: {self._died()}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise CdpError(f"{method}: no reply within {timeout or self.timeout:.0f} s")
                self._reply_ready.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise CdpError(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}")
        return reply.get("result", {})

    def events(self, session=None, method=None, start=0):
        """The events received so far from position start on, filtered."""
        with self._lock:
            found = self._events[start:]
        return [(s, m, p) for s, m, p in found
                if (session is None or s == session) and (method is None or m == method)]

    def event_count(self):
        with self._lock:
            return len(self._events)

    def wait_event(self, method, session=None, start=0, timeout=None, predicate=None):
        """The first event named method (from position start on), waiting for it."""
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._lock:
            position = start
            while True:
                while position < len(self._events):
                    s, m, p = self._events[position]
                    position += 1
                    if m == method and (session is None or s == session) and \
                            (predicate is None or predicate(p)):
                        return p
                if self._ended:
                    raise CdpError(f"waiting for {method}: {self._died()}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise CdpError(f"no {method} within {timeout or self.timeout:.0f} s")
                self._reply_ready.wait(left)

    # -- pages ---------------------------------------------------------------------------

    def new_page(self, width=800, height=600):
        """A new tab at a viewport of width x height CSS pixels (device scale 1)."""
        return Page(self, width, height)

    def close(self):
        if self._proc.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except CdpError:
                pass
            try:
                self._proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()
        for fd in (self._out, self._in):
            try:
                os.close(fd)
            except OSError:
                pass
        self._stderr.close()
        shutil.rmtree(self._profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab: navigation, scripts, real input events, screenshots and its requests."""

    def __init__(self, browser, width, height):
        self.browser = browser
        self.target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": self.target, "flatten": True})["sessionId"]
        self.url = None
        for domain in ("Page", "Runtime", "Network"):
            self.call(f"{domain}.enable")
        self.set_viewport(width, height)

    def call(self, method, params=None, timeout=None):
        return self.browser.call(method, params, session=self.session, timeout=timeout)

    def set_viewport(self, width, height):
        self.width, self.height = width, height
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def open(self, path_or_url, timeout=None):
        """Navigates to a file (made a file:// URL) or URL and waits for its load event.
        Returns the seconds from the navigation to the load event."""
        if re.match(r"^[a-z][a-z0-9+.-]*:", path_or_url):
            url = path_or_url
        else:
            url = pathlib.Path(os.path.abspath(path_or_url)).as_uri()
        start = self.browser.event_count()
        began = time.monotonic()
        reply = self.call("Page.navigate", {"url": url}, timeout=timeout)
        if reply.get("errorText"):
            raise CdpError(f"cannot open {url}: {reply['errorText']}")
        self.browser.wait_event("Page.loadEventFired", self.session, start, timeout)
        loaded = time.monotonic() - began
        self.url = url
        self._navigation_start = start
        return loaded

    def evaluate(self, expression, await_promise=False, timeout=None):
        """The value of a JS expression (JSON-able); a thrown error raises JsError."""
        reply = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                               "awaitPromise": await_promise}, timeout=timeout)
        if "exceptionDetails" in reply:
            details = reply["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise JsError(f"{expression[:200]}: {text}")
        return reply.get("result", {}).get("value")

    def next_frames(self, timeout=None):
        """Waits until the page has painted: two animation frames from now."""
        self.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))",
                      await_promise=True, timeout=timeout)

    def mouse(self, kind, x, y, button="left", buttons=None, delta_x=0, delta_y=0, click_count=1):
        """One real input event: kind is mousePressed, mouseReleased, mouseMoved or mouseWheel."""
        params = {"type": kind, "x": x, "y": y}
        if kind in ("mousePressed", "mouseReleased"):
            params.update(button=button, clickCount=click_count)
        if kind == "mouseMoved" and buttons is not None:
            params.update(buttons=buttons, button=button if buttons else "none")
        if kind == "mouseWheel":
            params.update(deltaX=delta_x, deltaY=delta_y)
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def drag(self, x0, y0, x1, y1, steps=4):
        self.mouse("mouseMoved", x0, y0)
        self.mouse("mousePressed", x0, y0)
        for i in range(1, steps + 1):
            self.mouse("mouseMoved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps,
                       buttons=1)
        self.mouse("mouseReleased", x1, y1)

    def wheel(self, x, y, delta_y):
        self.mouse("mouseWheel", x, y, delta_y=delta_y)

    def screenshot(self, clip=None):
        """The viewport (or clip = (x, y, w, h) in CSS pixels) as PNG bytes."""
        params = {"format": "png", "captureBeyondViewport": False}
        if clip:
            x, y, w, h = clip
            params["clip"] = {"x": x, "y": y, "width": w, "height": h, "scale": 1}
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])

    def requests(self):
        """URLs the page requested since it was opened, apart from its own document and
        data: URIs (which carry their bytes and go nowhere)."""
        urls = []
        own_seen = False
        for _, _, params in self.browser.events(self.session, "Network.requestWillBeSent",
                                                 self._navigation_start):
            url = params.get("request", {}).get("url", "")
            if not own_seen and params.get("type") == "Document" and url == self.url:
                own_seen = True
                continue
            if url.startswith("data:"):
                continue
            urls.append(url)
        return urls

    def console_messages(self, level=None):
        """Texts of the console calls since the page was opened (level: 'warning', 'log', ...)."""
        found = []
        for _, _, params in self.browser.events(self.session, "Runtime.consoleAPICalled",
                                                 self._navigation_start):
            if level and params.get("type") != level:
                continue
            found.append(" ".join(str(a.get("value", a.get("description", "")))
                                  for a in params.get("args", [])))
        return found

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})
