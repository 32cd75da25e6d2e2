// The custom tournament, built field by field.
import { money, whole } from '../../app/format';
import { t } from '../../app/i18n';
import * as api from './api';
import { FIELD_MAX, FIELD_MIN, fieldOfSlider, sliderOfField, type SetupCtrl } from './ctrl';
import { HERO_STACKS } from './sheet';
import { ModeSwitch, PacePicker, StartButton, TableCount } from './start_controls';
import { px } from './tags';

const AVG_BB = [8, 10, 12, 15, 20, 25, 30, 40, 50, 60];
const LEVEL_MIN = [1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20];
const BUYINS = [2, 5, 10, 20, 50, 100];
const START_BB = [20, 30, 50, 75, 100, 150, 200];
const MARKS: [number, [string, string]][] = [
  [2, ['2 (tête-à-tête)', '2 (heads-up)']],
  [9, ['9 · 1 table', '9 · 1 table']],
  [100, ['100', '100']],
  [500, ['500', '500']],
  [1000, ['1 000', '1,000']],
  [3000, ['3 000', '3,000']],
];

const withValue = (list: number[], v: number) => (list.includes(v) ? list : [...list, v].sort((a, b) => a - b));
const value = (e: Event) => (e.target as HTMLInputElement).value;

function Choice<T extends string | number>({ label, value: v, options, onPick, name }: {
  label: string; value: T; options: { v: T; label: string }[]; onPick: (v: T) => void; name: string;
}) {
  return (
    <label class="form-field">
      <span class="row-label">{label}</span>
      <select name={name} value={String(v)} onChange={(e) => {
        const raw = (e.target as HTMLSelectElement).value;
        const hit = options.find((o) => String(o.v) === raw);
        if (hit) onPick(hit.v);
      }}>
        {options.map((o) => (
          <option key={String(o.v)} value={String(o.v)}>{o.label}</option>
        ))}
      </select>
    </label>
  );
}

export function CustomForm({ ctrl }: { ctrl: SetupCtrl }) {
  const f = ctrl.form;
  const later = ctrl.later();
  const stageRows = ctrl.stageTable().filter((s) => s.id !== 'scenario');
  const chosen = stageRows.find((s) => s.id === f.stage);
  const pay = api.payouts(f.fieldSize, f.buyin, f.paidPlaces ?? undefined);
  const paid = pay.paidPlaces;
  const auto = ctrl.autoPaid();
  const mixList = api.mixes(f.buyin);
  const mix = mixList.find((m) => m.id === f.mix) ?? mixList[0];
  const goals = api.catalog().goals;
  const cfg = ctrl.formConfig(1);
  const lv = later ? null : api.levelOne(cfg);
  const p = later ? f.remaining : f.fieldSize;
  const tables = Math.ceil(p / f.seatsPerTable);
  return (
    <div class="custom-form setup" data-form>
      <div class="setup-row">
        <span class="row-label">{t('Joueurs au départ du tournoi', 'Players at the start of the tournament')}</span>
        <div class="field-count">
          <button aria-label={t('Un joueur de moins', 'One player fewer')} title={t('Un joueur de moins', 'One player fewer')} onClick={() => ctrl.stepField(-1)}>−</button>
          <input type="number" min={FIELD_MIN} max={FIELD_MAX} aria-label={t('Nombre de joueurs', 'Number of players')} value={f.fieldSize}
            onChange={(e) => ctrl.setFieldSize(value(e))} />
          <button aria-label={t('Un joueur de plus', 'One player more')} title={t('Un joueur de plus', 'One player more')} onClick={() => ctrl.stepField(1)}>+</button>
          <div class="slider">
            <input type="range" min={0} max={1000} step={1} aria-label={t('Curseur du nombre de joueurs', 'Player count slider')}
              value={sliderOfField(f.fieldSize)} onInput={(e) => ctrl.setFieldSize(fieldOfSlider(Number(value(e))))} />
            <div class="marks">
              {MARKS.map(([n, l]) => (
                <span key={n} style={{ left: `${sliderOfField(n) / 10}%` }}>{t(l[0], l[1])}</span>
              ))}
            </div>
          </div>
        </div>
      </div>
      <div class="setup-row">
        <span class="row-label">{t('Stade de départ', 'Starting stage')}</span>
        <div class="segmented wrap" role="group" aria-label={t('Stade de départ', 'Starting stage')}>
          {stageRows.map((s) => (
            <button key={s.id} data-stage-choice={s.id} class={s.id === f.stage ? 'pressed' : ''} aria-pressed={s.id === f.stage} title={px(s.hint)} onClick={() => ctrl.setStage(s.id)}>
              {px(s.label)}
            </button>
          ))}
        </div>
        {chosen && <p class="row-note">{px(chosen.hint)}</p>}
      </div>
      {later && (
        <div class="setup-row">
          <span class="row-label">{t('Joueurs restants', 'Players left')}</span>
          <div class="field-count">
            <input type="number" min={2} max={f.fieldSize} aria-label={t('Joueurs restants', 'Players left')} value={f.remaining} onChange={(e) => ctrl.setRemaining(value(e))} />
            <input type="range" min={2} max={f.fieldSize} aria-label={t('Curseur des joueurs restants', 'Players-left slider')} value={f.remaining}
              onInput={(e) => ctrl.setRemaining(value(e))} />
          </div>
          <p class="row-note" data-left-note>
            {f.remaining <= f.seatsPerTable ? t('Une seule table : table finale, ICM actif.', 'A single table: final table, ICM in play.') : t(`${tables} tables`, `${tables} tables`)}
            {f.remaining > paid
              ? t(` · bulle à ${f.remaining - paid} élimination${f.remaining - paid > 1 ? 's' : ''}`, ` · bubble in ${f.remaining - paid} elimination${f.remaining - paid > 1 ? 's' : ''}`)
              : t(' · tout le monde est payé', ' · everyone is in the money')}
          </p>
        </div>
      )}
      <div class="form-grid">
        {later && (
          <Choice name="avgBB" label={t('Tapis moyen au départ', 'Average starting stack')} value={f.avgBB}
            options={withValue(AVG_BB, f.avgBB).map((v) => ({ v, label: `${v} BB` }))} onPick={(v) => ctrl.setForm({ avgBB: v })} />
        )}
        {later && (
          <Choice name="hero" label={t('Ton tapis', 'Your stack')} value={f.hero}
            options={HERO_STACKS.map((h) => ({ v: h.id, label: t(h.label[0], h.label[1]) }))} onPick={(v) => ctrl.setForm({ hero: v })} />
        )}
        <label class="form-field">
          <span class="row-label">{t('Places payées', 'Paid places')}</span>
          <input type="number" name="paidPlaces" min={1} max={f.fieldSize} placeholder={t(`${auto} (auto)`, `${auto} (auto)`)}
            value={f.paidPlaces ?? ''} onChange={(e) => ctrl.setPaidPlaces(value(e))} />
        </label>
        <Choice name="mix" label={t(`Adversaires · niveau ${mix.strengthLabel.fr}`, `Opponents · level ${mix.strengthLabel.en}`)} value={f.mix}
          options={mixList.map((m) => ({ v: m.id, label: px(m.label) }))} onPick={(v) => ctrl.setForm({ mix: v })} />
        <Choice name="goal" label={t('Objectif', 'Goal')} value={f.goal ?? ''}
          options={[{ v: '', label: t('Aucun', 'None') }, ...goals.map((g) => ({ v: g.id, label: px(g.label) }))]}
          onPick={(v) => ctrl.setForm({ goal: v === '' ? null : v })} />
        <Choice name="levelMinutes" label={t('Durée des niveaux', 'Level length')} value={f.levelMinutes}
          options={withValue(LEVEL_MIN, f.levelMinutes).map((v) => ({ v, label: `${v} min${v <= 3 ? ' (hyper)' : v <= 6 ? ' (turbo)' : ''}` }))}
          onPick={(v) => ctrl.setForm({ levelMinutes: v })} />
        <Choice name="buyin" label={t('Buy-in simulé', 'Simulated buy-in')} value={f.buyin}
          options={withValue(BUYINS, f.buyin).map((v) => ({ v, label: money(v) }))} onPick={(v) => ctrl.setForm({ buyin: v })} />
        {!later && (
          <Choice name="startBB" label={t('Tapis de départ', 'Starting stack')} value={f.startBB}
            options={withValue(START_BB, f.startBB).map((v) => ({ v, label: `${v} BB` }))} onPick={(v) => ctrl.setForm({ startBB: v })} />
        )}
        <Choice name="structure" label={t('Montée des blindes', 'Blind structure')} value={f.structure}
          options={[{ v: 'standard', label: 'Standard' }, { v: 'turbo', label: 'Turbo' }, { v: 'hyper', label: 'Hyper' }]}
          onPick={(v) => ctrl.setForm({ structure: v })} />
        <Choice name="antes" label="Antes" value={f.antes}
          options={[{ v: 'bb', label: 'Big blind ante' }, { v: 'classic', label: t('Classiques', 'Classic') }, { v: 'none', label: t('Aucune', 'None') }]}
          onPick={(v) => ctrl.setForm({ antes: v })} />
        {!later && (
          <Choice name="anteFromLevel" label={t('Antes dès le niveau', 'Antes from level')} value={f.anteFromLevel}
            options={[1, 2, 3, 4, 5, 6].map((v) => ({ v, label: String(v) }))} onPick={(v) => ctrl.setForm({ anteFromLevel: v })} />
        )}
        <Choice name="seatsPerTable" label={t('Joueurs par table', 'Players per table')} value={f.seatsPerTable}
          options={[{ v: 9, label: '9 (full ring)' }, { v: 6, label: '6 (6-max)' }]} onPick={(v) => ctrl.setForm({ seatsPerTable: v })} />
      </div>
      <PacePicker pace={f.pace} onPick={(pace) => ctrl.setForm({ pace })} note />
      <ModeSwitch ctrl={ctrl} buyin={f.buyin} />
      <TableCount ctrl={ctrl} buyin={f.buyin} />
      <div class="form-summary" data-summary>
        <span>
          {later ? t(`${whole(p)} restants sur ${whole(f.fieldSize)}`, `${whole(p)} left of ${whole(f.fieldSize)}`) : t(`${whole(p)} joueurs`, `${whole(p)} players`)}
          {' · '}
          {`${tables} table${tables > 1 ? 's' : ''}`}
        </span>
        <span>{t(`${whole(paid)} payé${paid > 1 ? 's' : ''}`, `${whole(paid)} paid`)}</span>
        <span>{t('1er', '1st')} {money(pay.payouts[0] ?? 0)}</span>
        {paid > 1 && <span>min-cash {money(pay.payouts[paid - 1] ?? 0)}</span>}
        <span>prize pool {money(f.fieldSize * f.buyin)}</span>
        {lv && <span>{t('niveau 1', 'level 1')} {whole(lv.sb)} / {whole(lv.bb)}</span>}
        <span>{t('adversaires', 'opponents')} {px(mix.label)}</span>
      </div>
      <div class="row">
        <StartButton ctrl={ctrl} buyin={f.buyin} label={t('Lancer le tournoi', 'Start the tournament')} onStart={ctrl.startForm} />
        <button onClick={ctrl.toggleImport} aria-expanded={ctrl.importOpen}>{t('Importer une sauvegarde', 'Import a save')}</button>
      </div>
      {ctrl.importOpen && (
        <div class="import-box">
          <textarea rows={4} aria-label={t('Sauvegarde à reprendre', 'Save to resume')} placeholder={t('Colle ici une sauvegarde copiée depuis Réglages', 'Paste a save copied from Settings here')}
            value={ctrl.importText} onInput={(e) => ctrl.setImportText((e.target as HTMLTextAreaElement).value)} />
          <div class="row">
            <button class="primary" onClick={ctrl.resumeImport}>{t('Reprendre cette sauvegarde', 'Resume this save')}</button>
            {ctrl.importError && <span class="error" role="alert">{ctrl.importError}</span>}
          </div>
        </div>
      )}
    </div>
  );
}
