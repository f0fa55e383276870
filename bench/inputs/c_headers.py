# c_headers.py: C source as it is, the C headers of this machine (the first
# 400 below /usr/include, in name order, of less than 200 KB each), repeated.
import os

from common import main

headers = sorted(os.path.join(d, f) for d, _, files in os.walk("/usr/include")
                 for f in files if f.endswith(".h"))
headers = [h for h in headers if os.path.getsize(h) < 200 * 1024][:400]
seed = b"".join(open(h, "rb").read() for h in headers).decode("latin-1")
main(lambda rng: seed)
