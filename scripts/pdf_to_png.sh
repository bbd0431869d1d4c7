#!/bin/sh
# Turns every page of a PDF into PNG images with pdftoppm (poppler-utils):
#   scripts/pdf_to_png.sh bill.pdf out/page [dpi]   ->  out/page-1.png, out/page-2.png, ...
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 file.pdf output-prefix [dpi]" >&2
    exit 2
fi
command -v pdftoppm >/dev/null 2>&1 || { echo "pdftoppm not found: apt-get install poppler-utils" >&2; exit 3; }
exec pdftoppm -png -r "${3:-300}" "$1" "$2"
