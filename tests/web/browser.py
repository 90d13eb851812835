"""The page in headless Chromium, driven through its DevTools protocol.

Page serves a folder (the built page, plus extra files under /extra/) on 127.0.0.1 and opens it
in a fresh headless Chromium that stays off the network; its methods evaluate JavaScript in the
page and send it keys as a user's keyboard would.
"""
import asyncio
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

import websockets

CHROMIUM = os.environ.get("MILTERRA_CHROMIUM", "chromium")


class _Handler(http.server.SimpleHTTPRequestHandler):
    extra = {}
    asked = []

    def do_GET(self):
        name = self.path.split("?", 1)[0]
        self.asked.append(name)
        if name.startswith("/slow/") and name[6:] in self.extra:
            self._drip(self.extra[name[6:]])
        else:
            super().do_GET()

    def _drip(self, path):
        """Sends the file a byte a second, as a server that all but stalls would."""
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(1)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def translate_path(self, path):
        name = path.split("?", 1)[0]
        if name.startswith("/extra/") and name[7:] in self.extra:
            return self.extra[name[7:]]
        return super().translate_path(path)

    def log_message(self, *args):
        pass

    def guess_type(self, path):
        if path.endswith(".wasm"):
            return "application/wasm"
        return super().guess_type(path)


class Server:
    """Serves `root` on 127.0.0.1 at a free port; `extra` maps names under /extra/ to files,
    which /slow/ serves too, a byte a second. `asked` lists the paths asked for."""

    def __init__(self, root, extra=None):
        handler = type("Handler", (_Handler,), {"extra": dict(extra or {}), "asked": []})
        self.extra = handler.extra
        self.asked = handler.asked
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(handler, directory=root))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def add(self, name, path):
        """Serves the file at `path` as /extra/`name` from now on."""
        self.extra[name] = path

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def js_heap(page):
    """Bytes the page's JS heap holds after a collection, with the storage of its strings and
    buffers kept outside it (a long string decoded from the program's memory is kept there)."""
    page.command("HeapProfiler.collectGarbage")
    use = page.command("Runtime.getHeapUsage")
    return use["usedSize"] + use.get("embedderHeapUsedSize", 0) + use.get("backingStorageSize", 0)


class Page:
    """One tab of a headless Chromium of its own showing `url`; `before_load`, JavaScript that
    runs in the page before any of its own scripts."""

    def __init__(self, url, width=1024, height=768, before_load=None):
        self.profile = tempfile.mkdtemp(prefix="milterra-chromium-")
        flags = [
            "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-default-apps", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
            "--remote-debugging-port=0", "about:blank",
        ]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium refuses its sandbox to root
        self.process = subprocess.Popen([CHROMIUM] + flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.loop = asyncio.new_event_loop()
        self.next_id = 0
        self.ws = None
        self.session = None
        self.drain = None
        try:
            self.loop.run_until_complete(self._open(url, before_load))
        except BaseException:
            self.close()
            raise

    def _browser_address(self, timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            line = self.process.stderr.readline()
            if not line:
                if self.process.poll() is not None:
                    break
                continue
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                # The rest of its complaints would fill the pipe: read them away.
                self.drain = threading.Thread(target=self.process.stderr.read, daemon=True)
                self.drain.start()
                return m.group(1)
        raise RuntimeError("Chromium did not start its DevTools server")

    async def _call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        await self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(await self.ws.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    async def _open(self, url, before_load):
        self.ws = await websockets.connect(self._browser_address(), max_size=1 << 28)
        target = await self._call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = await self._call("Target.attachToTarget",
                                    {"targetId": target["targetId"], "flatten": True},
                                    session=False)
        self.session = attached["sessionId"]
        await self._call("Page.enable")
        await self._call("Runtime.enable")
        if before_load:
            await self._call("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        await self._call("Page.navigate", {"url": url})

    def command(self, method, params=None):
        """Sends a DevTools command to the tab; returns its result."""
        return self.loop.run_until_complete(self._call(method, params))

    def evaluate(self, expression, await_promise=False):
        result = self.loop.run_until_complete(self._call(
            "Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                 "awaitPromise": await_promise}))
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout, poll=0.05):
        """Waits until the expression is true; returns its last value (false on time out)."""
        end = time.monotonic() + timeout
        value = None
        while time.monotonic() < end:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(poll)
        return value

    _KEYS = {"ArrowRight": 39, "ArrowLeft": 37, "ArrowUp": 38, "ArrowDown": 40, "Escape": 27,
             "Enter": 13, "Space": 32, "KeyC": 67, "KeyV": 86, "KeyB": 66}

    def key(self, code, down):
        vk = self._KEYS[code]
        params = {"type": "keyDown" if down else "keyUp", "code": code, "key": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        self.loop.run_until_complete(self._call("Input.dispatchKeyEvent", params))

    def click(self, x, y, button="left"):
        """Presses and lets go of a mouse button at (x, y), in the page's CSS pixels."""
        for kind in ("mousePressed", "mouseReleased"):
            self.loop.run_until_complete(self._call("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": button, "clickCount": 1}))

    def close(self):
        try:
            if self.ws:
                self.loop.run_until_complete(self.ws.close())
        except Exception:
            pass
        self.loop.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.drain:
            self.drain.join(timeout=10)
        if not (self.drain and self.drain.is_alive()):
            self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)
