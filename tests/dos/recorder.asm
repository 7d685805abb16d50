; A stand-in for a DOS game, built as a .COM image. It writes what it was
; given into the current directory and exits:
;   TAIL.TXT  its command tail, byte for byte
;   RESP.TXT  the content of the file named after the '@' in the tail
;   WAD.TXT   "YES" if the path after "-file " in that file opens, else "NO"
        org 100h

start:
        ; TAIL.TXT: the command tail at PSP:81h, length at PSP:80h
        mov dx, name_tail
        mov si, 81h
        xor cx, cx
        mov cl, [80h]
        call write_file

        ; the response file named after the '@' in the tail
        call response_name
        jc .no_response
        mov di, buffer
        mov cx, 4000
        call read_file
        jc .no_response
        mov [resp_len], ax
.no_response:
        mov dx, name_resp
        mov si, buffer
        mov cx, [resp_len]
        call write_file

        ; look for "-file " in the response and try to open the path after it
        mov si, buffer
        mov cx, [resp_len]
.scan:
        cmp cx, 6
        jb .wad_missing
        cmp dword [si], '-fil'
        jne .next
        cmp word [si+4], 'e '
        je .found
.next:
        inc si
        dec cx
        jmp .scan
.found:
        add si, 6
        mov di, si
.path_end:
        mov al, [di]
        cmp al, ' '
        je .path_done
        cmp al, 0Dh
        je .path_done
        cmp al, 0Ah
        je .path_done
        cmp di, buffer + 4000
        jae .path_done
        inc di
        jmp .path_end
.path_done:
        mov byte [di], 0
        mov ax, 3D00h
        mov dx, si
        int 21h
        jc .wad_missing
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov si, yes
        mov cx, 3
        jmp .wad_write
.wad_missing:
        mov si, no
        mov cx, 2
.wad_write:
        mov dx, name_wad
        call write_file

        mov ax, 4C00h
        int 21h

%include "files.inc"

name_tail db 'TAIL.TXT', 0
name_resp db 'RESP.TXT', 0
name_wad  db 'WAD.TXT', 0
yes       db 'YES'
no        db 'NO'
resp_len  dw 0
buffer:
