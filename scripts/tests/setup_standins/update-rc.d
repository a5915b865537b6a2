#!/bin/sh
echo "update-rc.d $*" >> "$SETUP_STANDIN_DB/calls"
