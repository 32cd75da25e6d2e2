import { useEffect, useRef } from 'preact/hooks';
import { t } from './i18n';
import { NAME_MAX, type ProfileEntry } from './profiles';
import type { ProfileMenuCtrl } from './profile_menu_ctrl';

function Avatar({ name }: { name: string }) {
  return <span class="avatar">{Array.from(name)[0]?.toUpperCase() ?? '?'}</span>;
}

function OtherRow({ ctrl, p }: { ctrl: ProfileMenuCtrl; p: ProfileEntry }) {
  const armed = ctrl.armed === p.id;
  return (
    <div class="profile-row">
      <button class="profile-pick" onClick={() => void ctrl.switchTo(p.id)}>
        <Avatar name={p.name} />
        <span class="profile-name">{p.name}</span>
      </button>
      <button class={armed ? 'danger armed' : 'danger'} onClick={() => ctrl.pressDelete(p.id)}>
        {armed ? t('Tout effacer ?', 'Erase everything?') : t('Supprimer', 'Delete')}
      </button>
    </div>
  );
}

export function ProfileMenu({ ctrl }: { ctrl: ProfileMenuCtrl }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!ctrl.open) return;
    const outside = (e: MouseEvent) => {
      if (box.current && !box.current.contains(e.target as Node)) ctrl.close();
    };
    const escape = (e: KeyboardEvent) => e.key === 'Escape' && ctrl.close();
    document.addEventListener('mousedown', outside);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('mousedown', outside);
      document.removeEventListener('keydown', escape);
    };
  }, [ctrl.open]);

  const active = ctrl.active();
  const others = ctrl.others();
  return (
    <div class="profile-menu" ref={box}>
      <button class="profile-button" title={t('Changer de profil', 'Switch profile')} onClick={ctrl.toggle}>
        <Avatar name={active.name} />
        <span class="profile-name">{active.name}</span>
        <span aria-hidden="true">▾</span>
      </button>
      {ctrl.open && (
        <div class="profile-panel" role="dialog" aria-label={t('Profils', 'Profiles')}>
          <h3>{t('Profils', 'Profiles')}</h3>
          <section>
            <h4>{t('Profil actuel', 'Current profile')}</h4>
            <div class="field-row">
              <input
                maxLength={NAME_MAX}
                aria-label={t('Nom du profil', 'Profile name')}
                value={ctrl.renameField}
                onInput={(e) => ctrl.setRenameField(e.currentTarget.value)}
                onKeyDown={(e) => e.key === 'Enter' && ctrl.rename()}
              />
              <button disabled={!ctrl.canRename()} onClick={ctrl.rename}>
                {t('Renommer', 'Rename')}
              </button>
            </div>
            <p class="muted">{t('C’est aussi ton pseudo à table.', "It's also your screen name at the table.")}</p>
          </section>
          {others.length > 0 && (
            <section>
              <h4>{t('Changer de profil', 'Switch profile')}</h4>
              {others.map((p) => (
                <OtherRow key={p.id} ctrl={ctrl} p={p} />
              ))}
            </section>
          )}
          <section>
            <h4>{t('Nouveau profil', 'New profile')}</h4>
            <div class="field-row">
              <input
                maxLength={NAME_MAX}
                placeholder={t('Prénom ou pseudo', 'First name or screen name')}
                aria-label={t('Nom du nouveau profil', 'New profile name')}
                value={ctrl.newField}
                onInput={(e) => ctrl.setNewField(e.currentTarget.value)}
                onKeyDown={(e) => e.key === 'Enter' && ctrl.newField.trim() !== '' && void ctrl.create()}
              />
              <button disabled={ctrl.newField.trim() === ''} onClick={() => void ctrl.create()}>
                {t('Créer', 'Create')}
              </button>
            </div>
          </section>
          <p class="muted">
            {t(
              'Chaque profil a ses propres stats, bankroll, parcours et réglages. Pas de compte ni de mail : tout reste sur cet ordinateur.',
              'Each profile has its own stats, bankroll, learning path and settings. No account, no email: everything stays on this computer.',
            )}
          </p>
          {ctrl.error && <p class="error">{ctrl.error}</p>}
        </div>
      )}
    </div>
  );
}
