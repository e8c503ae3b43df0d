#!/usr/bin/env python3
"""Blinks one object of a running molvex-plan-viewer and prints its events.

usage: alarm.py SOCKET NAME [--period MS] [--count N]

Connects to the viewer's control socket (molvex-plan-viewer --control SOCKET PLAN),
sends a brush blink for the object NAME, then prints each event line it hears; with
--count it stops after N events.
"""
import argparse
import json
import socket
import sys


def main():
    parser = argparse.ArgumentParser(description="Blink an object of a molvex-plan-viewer.")
    parser.add_argument("socket")
    parser.add_argument("name")
    parser.add_argument("--period", type=int, default=500)
    parser.add_argument("--count", type=int, default=0, help="stop after this many events")
    args = parser.parse_args()

    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as viewer:
        viewer.connect(args.socket)
        command = {"cmd": "blink", "name": args.name, "mode": "brush", "period": args.period}
        viewer.sendall((json.dumps(command) + "\n").encode("utf-8"))
        seen = 0
        for line in viewer.makefile("r", encoding="utf-8"):
            event = json.loads(line)
            print(json.dumps(event, ensure_ascii=False), flush=True)
            seen += 1
            if args.count and seen >= args.count:
                break
    return 0


if __name__ == "__main__":
    sys.exit(main())
