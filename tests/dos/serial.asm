; A stand-in for the games' serial driver, built as a .COM image. It does on
; its serial port what the driver does before a game starts, and logs it:
;   STARTED.TXT  written first, so that a test knows it runs
;   LOG.TXT      what it did and every line the modem sent, written at the end
;   PEER.TXT     the line the other side sent
; It reads the response file named after '@' in its command tail. -dial
; <number> or -answer (any case) make it dial or answer through the modem,
; with the init string of the first line of MODEM.CFG in the current folder
; (without one it stops, as the driver does); -comN picks the port, COM1
; when none; with neither -dial nor -answer it is a serial link. Then it
; sends its own line (HELLO.TXT in the current folder) every half second
; until the other side's line (one starting "HELLO") has come, sends its own
; a few times more and ends. Every wait ends after about a minute.
        org 100h

start:
        mov dx, name_started
        mov si, started_text
        mov cx, started_len
        call write_file

        ; The response file: the name after the '@' in the tail.
        call response_name
        jc .read_done
        mov di, resp
        mov cx, 4000
        call read_file
        jc .read_done
        mov [resp_len], ax
.read_done:
        ; Switches are read without regard to case.
        mov si, resp
        mov cx, [resp_len]
.upper:
        jcxz .find_port
        mov al, [si]
        cmp al, 'a'
        jb .upper_next
        cmp al, 'z'
        ja .upper_next
        sub al, 20h
        mov [si], al
.upper_next:
        inc si
        dec cx
        jmp .upper

.find_port:
        mov di, pat_com
        call find
        jc .port_done
        mov al, [si]
        sub al, '1'
        cmp al, 3
        ja .port_done
        mov [port_digit], al
        add byte [port_digit], '1'
        xor ah, ah
        mov bx, ax
        shl bx, 1
        mov ax, [ports + bx]
        mov [port], ax
.port_done:
        mov si, text_port
        call log_text
        mov si, port_digit
        call log_line

        mov di, pat_answer
        call find
        jc .not_answer
        mov byte [mode], 2
.not_answer:
        mov di, pat_dial
        call find
        jc .mode_known
        mov byte [mode], 1
        mov bx, resp
        add bx, [resp_len]
        mov di, number
.copy_number:
        cmp si, bx
        jae .number_done
        mov al, [si]
        cmp al, ' '
        je .number_done
        cmp al, 0Dh
        je .number_done
        cmp al, 0Ah
        je .number_done
        cmp di, number + 80
        jae .number_done
        mov [di], al
        inc si
        inc di
        jmp .copy_number
.number_done:
        mov byte [di], 0
.mode_known:
        call uart_init
        cmp byte [mode], 0
        jne modem
        mov si, text_link
        call log_line
        jmp exchange

modem:
        mov dx, name_cfg
        mov di, cfg
        mov cx, 500
        call read_file
        jnc .have_cfg
        mov si, text_no_cfg
        call log_line
        jmp finish
.have_cfg:
        ; The init string is the first line.
        mov si, cfg
        mov bx, cfg
        add bx, ax
.init_end:
        cmp si, bx
        jae .init_done
        cmp byte [si], 0Dh
        je .init_done
        cmp byte [si], 0Ah
        je .init_done
        inc si
        jmp .init_end
.init_done:
        mov byte [si], 0
        mov si, text_init
        call log_text
        mov si, cfg
        call log_line
        mov si, cfg
        call send_text
        call send_cr
        mov di, pat_ok
        call wait_for
        jc fail
        cmp byte [mode], 1
        je .dial

        mov si, text_waiting
        call log_line
        mov di, pat_ring
        call wait_for
        jc fail
        mov si, text_ata
        call send_text
        call send_cr
        mov di, pat_connect
        call wait_for
        jc fail
        jmp exchange

.dial:
        mov si, text_dial
        call log_text
        mov si, number
        call log_line
        mov si, text_atdt
        call send_text
        mov si, number
        call send_text
        call send_cr
        mov di, pat_connect
        call wait_for
        jc fail

exchange:
        mov dx, name_hello
        mov di, hello
        mov cx, 200
        call read_file
        jnc .have_hello
        mov si, text_hello
        mov di, hello
        mov cx, text_hello_len
        rep movsb
        mov ax, text_hello_len
.have_hello:
        mov [hello_len], ax
        mov word [tries], 120
.round:
        call send_hello
        mov ax, 9
        call set_deadline
.listen:
        call recv_line
        jc .next_round
        mov di, pat_hello
        call starts_with
        jc .listen
        ; The other side's line: kept, and answered a few times more.
        mov si, line
        mov di, peer
.copy_peer:
        lodsb
        or al, al
        jz .peer_done
        stosb
        jmp .copy_peer
.peer_done:
        mov cx, di
        sub cx, peer
        mov dx, name_peer
        mov si, peer
        call write_file
        mov si, text_peer
        call log_text
        mov si, line
        call log_line
        mov cx, 3
.farewell:
        push cx
        call send_hello
        mov ax, 6
        call set_deadline
.drain:
        call recv_line
        jnc .drain
        pop cx
        loop .farewell
        jmp finish
.next_round:
        dec word [tries]
        jnz .round
        mov si, text_no_peer
        call log_line
        jmp finish

fail:
        mov si, text_failed
        call log_line
finish:
        mov dx, name_log
        mov si, logbuf
        mov cx, [log_len]
        call write_file
        mov ax, 4C00h
        int 21h

; Finds the text at DI (ending in 0) in the response; CF clear and SI just
; after it when found.
find:
        push bx
        push dx
        mov bx, resp
        mov dx, resp
        add dx, [resp_len]
.try:
        cmp bx, dx
        jae .none
        mov si, bx
        push di
.compare:
        mov al, [di]
        or al, al
        jz .hit
        cmp si, dx
        jae .miss
        cmp al, [si]
        jne .miss
        inc si
        inc di
        jmp .compare
.miss:
        pop di
        inc bx
        jmp .try
.hit:
        pop di
        pop dx
        pop bx
        clc
        ret
.none:
        pop dx
        pop bx
        stc
        ret

; CF clear when the received line starts with the text at DI.
starts_with:
        push si
        push di
        mov si, line
.next:
        mov al, [di]
        or al, al
        jz .yes
        cmp al, [si]
        jne .no
        inc si
        inc di
        jmp .next
.yes:
        pop di
        pop si
        clc
        ret
.no:
        pop di
        pop si
        stc
        ret

; Reads lines, logging each, until one starts with the text at DI (CF
; clear), or NO CARRIER comes, or a minute passes (CF set).
wait_for:
        mov ax, 1092
        call set_deadline
.line:
        call recv_line
        jc .timeout
        cmp byte [line], 0
        je .line
        mov si, text_got
        call log_text
        mov si, line
        call log_line
        push di
        mov di, pat_no_carrier
        call starts_with
        pop di
        jnc .failed
        call starts_with
        jc .line
        ret
.timeout:
        mov si, text_timeout
        call log_line
.failed:
        stc
        ret

; The UART of the port: 57600 baud, 8N1, FIFO on, no interrupts, DTR and RTS up.
uart_init:
        mov dx, [port]
        add dx, 3
        mov al, 80h
        out dx, al
        mov dx, [port]
        mov al, 2
        out dx, al
        inc dx
        xor al, al
        out dx, al
        mov dx, [port]
        add dx, 3
        mov al, 03h
        out dx, al
        mov dx, [port]
        inc dx
        xor al, al
        out dx, al
        mov dx, [port]
        add dx, 2
        mov al, 07h
        out dx, al
        mov dx, [port]
        add dx, 4
        mov al, 0Bh
        out dx, al
        ret

; Sends AL, once the transmitter is free (or after a while regardless).
send_byte:
        push cx
        push dx
        push ax
        mov dx, [port]
        add dx, 5
        xor cx, cx
.wait:
        in al, dx
        test al, 20h
        jnz .free
        loop .wait
.free:
        pop ax
        mov dx, [port]
        out dx, al
        pop dx
        pop cx
        ret

; Sends the text at SI, up to its 0.
send_text:
        lodsb
        or al, al
        jz .done
        call send_byte
        jmp send_text
.done:
        ret

send_cr:
        mov al, 0Dh
        jmp send_byte

send_hello:
        mov si, hello
        mov cx, [hello_len]
.byte:
        jcxz .end
        lodsb
        call send_byte
        dec cx
        jmp .byte
.end:
        call send_cr
        mov al, 0Ah
        jmp send_byte

; AL = the next byte received; CF set when the deadline passed first.
recv_byte:
        push dx
.poll:
        mov dx, [port]
        add dx, 5
        in al, dx
        test al, 01h
        jnz .ready
        call past_deadline
        jnc .poll
        pop dx
        stc
        ret
.ready:
        mov dx, [port]
        in al, dx
        pop dx
        clc
        ret

; Receives up to a line feed into `line` (carriage returns dropped, ended by
; 0); CF set when the deadline passed first, keeping what came so far.
recv_line:
        push bx
.more:
        call recv_byte
        jc .timeout
        cmp al, 0Dh
        je .more
        cmp al, 0Ah
        je .done
        mov bx, [line_len]
        cmp bx, 250
        jae .more
        mov [line + bx], al
        inc word [line_len]
        jmp .more
.done:
        mov bx, [line_len]
        mov byte [line + bx], 0
        mov word [line_len], 0
        pop bx
        clc
        ret
.timeout:
        pop bx
        stc
        ret

; DX:AX = BIOS clock ticks (18.2 a second) since midnight.
ticks:
        push cx
        xor ah, ah
        int 1Ah
        mov ax, dx
        mov dx, cx
        pop cx
        ret

; The deadline is AX ticks from now.
set_deadline:
        push bx
        push dx
        mov bx, ax
        call ticks
        add ax, bx
        adc dx, 0
        mov [deadline], ax
        mov [deadline + 2], dx
        pop dx
        pop bx
        ret

; CF set once the deadline has passed.
past_deadline:
        push ax
        push dx
        call ticks
        cmp dx, [deadline + 2]
        jne .decide
        cmp ax, [deadline]
.decide:
        jae .past
        pop dx
        pop ax
        clc
        ret
.past:
        pop dx
        pop ax
        stc
        ret

; Appends the text at SI (up to its 0) to the log; log_line adds CR LF.
log_text:
        push di
        mov di, logbuf
        add di, [log_len]
.next:
        lodsb
        or al, al
        jz .done
        cmp word [log_len], 2000
        jae .next
        stosb
        inc word [log_len]
        jmp .next
.done:
        pop di
        ret

log_line:
        call log_text
        mov si, crlf
        jmp log_text

%include "files.inc"

name_started    db 'STARTED.TXT', 0
name_log        db 'LOG.TXT', 0
name_peer       db 'PEER.TXT', 0
name_cfg        db 'MODEM.CFG', 0
name_hello      db 'HELLO.TXT', 0
pat_com         db '-COM', 0
pat_answer      db '-ANSWER', 0
pat_dial        db '-DIAL ', 0
pat_ok          db 'OK', 0
pat_ring        db 'RING', 0
pat_connect     db 'CONNECT', 0
pat_no_carrier  db 'NO CARRIER', 0
pat_hello       db 'HELLO', 0
started_text    db 'STARTED'
started_len     equ $ - started_text
text_hello      db 'HELLO'
text_hello_len  equ $ - text_hello
text_port       db 'COM', 0
text_link       db 'SERIAL LINK', 0
text_no_cfg     db "COULDN'T READ MODEM.CFG", 0
text_init       db 'INIT ', 0
text_waiting    db 'WAITING FOR RING', 0
text_ata        db 'ATA', 0
text_dial       db 'DIAL ', 0
text_atdt       db 'ATDT', 0
text_got        db '< ', 0
text_peer       db 'PEER ', 0
text_no_peer    db 'NO LINE FROM THE OTHER SIDE', 0
text_timeout    db 'TIMEOUT', 0
text_failed     db 'FAILED', 0
crlf            db 0Dh, 0Ah, 0
port_digit      db '1', 0
ports           dw 3F8h, 2F8h, 3E8h, 2E8h
port            dw 3F8h
mode            db 0            ; 0 serial link, 1 dial, 2 answer
resp_len        dw 0
log_len         dw 0
line_len        dw 0
hello_len       dw 0
tries           dw 0
deadline        dd 0

image_end:
resp            equ image_end
cfg             equ resp + 4096
hello           equ cfg + 512
number          equ hello + 256
line            equ number + 128
peer            equ line + 256
logbuf          equ peer + 256
