# Sourced: starts cupsd with a PDF queue named PDF (the default printer) for the tests that print.
# KV_PDF_DIR tells the tests where cups-pdf writes its files.
export KV_PDF_DIR=/var/spool/cups-pdf/ANONYMOUS

pdf_printer_start() {
  [ -x /usr/sbin/cupsd ] && [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || return 1
  [ "$(id -u)" -eq 0 ] || return 1
  if lpstat -r 2>/dev/null | grep -q 'is running'; then
    lpstat -p PDF >/dev/null 2>&1 && return 1
  else
    /usr/sbin/cupsd || return 1
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
  fi
  # cups-pdf files every job under one folder, whoever sent it.
  if [ -f /etc/cups/cups-pdf.conf ] && ! grep -q '^Out /var/spool/cups-pdf/ANONYMOUS' /etc/cups/cups-pdf.conf; then
    echo 'Out /var/spool/cups-pdf/ANONYMOUS' >>/etc/cups/cups-pdf.conf
  fi
  mkdir -p "$KV_PDF_DIR" && chmod 1777 "$KV_PDF_DIR"
  lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || return 1
  lpadmin -d PDF >/dev/null 2>&1
  return 0
}

pdf_printer_stop() {
  lpadmin -x PDF >/dev/null 2>&1
  pkill -x cupsd >/dev/null 2>&1
  return 0
}
