# The servers' command lines: both value forms, refusals naming the option and its range.
# A server that would start is stopped short by a setting it cannot use, which shows that the
# options before it were read.
daifugo_command_line_cases(daifugo-relay
  "help           | 0 | --port.*--max-users.*--thread-slice-us | --help"
  "equals_form    | 2 | no secret: pass --secret-file PATH | --port=6000 --max-users=10 --verbose"
  "port_above     | 2 | --port: '70000' is not a number from 1 to 65535 | --port 70000"
  "users_zero     | 2 | --max-users: '0' is not a number from 1 to 1000000 | --max-users=0"
  "slice_short    | 2 | --thread-slice-us: '50' is not 0 or a number from 100 to 100000 | --thread-slice-us 50"
  "unknown        | 2 | --colour | --colour red")
daifugo_command_line_cases(daifugo-gameserver
  "help           | 0 | --port.*--secret-file.*--config | --help"
  "equals_form    | 2 | cannot read config file /nonexistent/gameserver.conf | --port=0 --config=/nonexistent/gameserver.conf"
  "port_above     | 2 | --port: '65536' is not a number from 0 to 65535 | --port 65536"
  "unknown        | 2 | --colour | --colour red")
daifugo_command_line_cases(daifugo-adserver
  "help           | 0 | --port.*--result-send-mode.*--stall-seconds | --help"
  "equals_form    | 2 | cannot read /nonexistent/adserver.conf | --stall-seconds=5 --config=/nonexistent/adserver.conf"
  "underscores    | 2 | cannot read /nonexistent/adserver.conf | --promo_dir /tmp --config /nonexistent/adserver.conf"
  "mode_above     | 2 | --result-send-mode: '3' is not a number from 0 to 2 | --result-send-mode 3"
  "unknown        | 2 | --colour | --colour red")
