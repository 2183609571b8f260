#!/usr/bin/env python3
"""Plays a game in a window from outside, through the X server's test extension: Space on the
title, a click on NEW GAME, then COUNT taps of Left in play at random moments, each held HOLD
ms. Prints the monotonic time in nanoseconds at which each Left went down, one a line.
   key-taps.py WINDOW_X WINDOW_Y COUNT"""
import ctypes
import random
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
wx, wy, count = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
hold = 0.04
SPACE, LEFT = x11.XKeysymToKeycode(display, 0x20), x11.XKeysymToKeycode(display, 0xFF51)


def key(code, down):
    xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    x11.XFlush(display)


def tap(code, seconds=0.1):
    key(code, True)
    time.sleep(seconds)
    key(code, False)


xtst.XTestFakeMotionEvent(display, -1, wx + 400, wy + 300, 0)
x11.XSync(display, 0)
time.sleep(4)  # the title stands
tap(SPACE)
time.sleep(3)  # the break-up, and the menu's input lock
xtst.XTestFakeMotionEvent(display, -1, wx + 400, wy + 105, 0)
x11.XSync(display, 0)
time.sleep(0.5)
xtst.XTestFakeButtonEvent(display, 1, 1, 0)
x11.XFlush(display)
time.sleep(0.1)
xtst.XTestFakeButtonEvent(display, 1, 0, 0)
x11.XFlush(display)
time.sleep(3)  # play has begun
random.seed(1)
for _ in range(count):
    x11.XSync(display, 0)
    time.sleep(random.uniform(0.15, 0.25))
    sent = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    key(LEFT, True)
    print(sent, flush=True)
    time.sleep(hold)
    key(LEFT, False)
time.sleep(0.5)
